#include "core/view/selection.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/menu_tree.h"
#include "core/image/bmp_writer.h"
#include "core/texts.h"

namespace lumvex {
namespace {
constexpr int kInfoPanel = 5;
// The shown pixels are opaque; a background is needed only by the writer's signature.
constexpr uint32_t kFlattenOnto = 0x00FFFFFF;
}  // namespace

PixelRect SelectionRect(PixelPoint anchor, PixelPoint cursor, PixelSize box) {
    const int32_t x = std::clamp(cursor.x, 0, std::max(box.width, 0));
    const int32_t y = std::clamp(cursor.y, 0, std::max(box.height, 0));
    return {std::min(x, anchor.x), std::min(y, anchor.y), std::abs(x - anchor.x), std::abs(y - anchor.y)};
}

bool StrictlyInside(const PixelRect& r, int x, int y) {
    // The frame's right and bottom lines are drawn on the last column and row it covers.
    return x > r.left && x < r.left + r.width - 1 && y > r.top && y < r.top + r.height - 1;
}

std::string SelectPositionText(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

std::string SelectSizeText(int width, int height) {
    return "(" + std::to_string(width) + "x" + std::to_string(height) + ")";
}

PixelSize Selection::BoxSize() const {
    const PixelRect& b = view_.imageBox();
    return {b.width, b.height};
}

void Selection::Hide() {
    band_ = finished_ = false;
    ctx_.ports.selectionSurface.hideFrame();
}

void Selection::ShowCursorPosition() {
    WindowPort& w = ctx_.ports.window;
    savedStatusText_ = w.panelText(kInfoPanel);
    std::string info;
    if (band_) {
        info = SelectSizeText(rect_.width, rect_.height);
    } else {
        const PixelPoint c = ctx_.ports.imageBox.cursorPos(), o = ctx_.ports.imageBox.viewAreaOrigin();
        const PixelRect& b = view_.imageBox();
        const int x = c.x - o.x - b.left, y = c.y - o.y - b.top;
        if (x < 0 || y < 0 || x > b.width || y > b.height) return;  // over the grey area: the text stays
        info = SelectPositionText(x, y);
    }
    w.setPanelText(kInfoPanel, info);
}

void Selection::RestoreStatusText() {
    WindowPort& w = ctx_.ports.window;
    if (w.panelText(kInfoPanel) != savedStatusText_) w.setPanelText(kInfoPanel, savedStatusText_);
}

void Selection::OnPointerMoved(int x, int y) {
    if (!ctx_.state.SelectKeyDown || band_) return;
    const PixelSize b = BoxSize();
    if (x < 0 || y < 0 || x > b.width || y > b.height) return;
    ctx_.ports.window.setPanelText(kInfoPanel, SelectPositionText(x, y));
}

void Selection::BeginAt(int x, int y) {
    anchor_ = {x, y};
    rect_ = {x, y, 0, 0};
    Hide();
    ctx_.state.Selecting = true;
    if (ctx_.state.SelectKeyDown) ctx_.ports.window.setPanelText(kInfoPanel, SelectPositionText(x, y));
}

void Selection::StretchTo(int x, int y) {
    // Only a drag that began on the image: a press elsewhere has no start point here.
    if (!ctx_.state.Selecting) return;
    if (view_.imageCursor() == ImageCursor::Default) view_.SetImageCursor(ImageCursor::Select);
    const PixelRect next = SelectionRect(anchor_, {x, y}, BoxSize());
    if (!band_ || next != rect_) {
        rect_ = next;
        band_ = true;
        ctx_.ports.selectionSurface.showFrame(rect_, false);
    }
    if (ctx_.state.SelectKeyDown) ctx_.ports.window.setPanelText(kInfoPanel, SelectSizeText(rect_.width, rect_.height));
}

void Selection::EndAt(int x, int y) {
    if (!ctx_.state.Selecting) return;
    // The release point has the last word: a move lost on the way still sizes the frame.
    if (x != anchor_.x || y != anchor_.y) StretchTo(x, y);
    // A click without movement, or a line with no area, leaves no selection.
    if (x == anchor_.x && y == anchor_.y) {
        Hide();
        return;
    }
    if (!HasArea()) {
        Hide();
        return;
    }
    finished_ = true;
    ctx_.ports.selectionSurface.showFrame(rect_, true);
}

bool Selection::Contains(int x, int y) const { return band_ && HasArea() && StrictlyInside(rect_, x, y); }

void Selection::PopupMenu() {
    // Every item acts on the frame the menu was opened over.
    bool inSelectionMenu = false;
    for (const MenuEntry& e : MainMenuTree()) {
        if (e.depth == 0) {
            inSelectionMenu = e.id == MenuId::SelectionMenu;
            continue;
        }
        if (inSelectionMenu && e.kind != MenuKind::Separator) ctx_.ports.commands.setMenuEnabled(e.id, FrameShown());
    }
    ctx_.ports.commands.popupSelectionMenu();
}

std::optional<Raster> Selection::TakePixels() const {
    if (!FrameShown()) return std::nullopt;
    Raster pixels = ctx_.ports.selectionSurface.displayedPixels(rect_);
    if (pixels.empty() || pixels.width != rect_.width || pixels.height != rect_.height ||
        pixels.argb.size() != static_cast<size_t>(rect_.width) * static_cast<size_t>(rect_.height))
        return std::nullopt;
    return pixels;
}

void Selection::CopyToClipboard() {
    if (!FrameShown()) return;
    // Emptied first: a copy that fails must not leave the one before it to be pasted.
    ctx_.ports.clipboard.clear();
    const std::optional<Raster> pixels = TakePixels();
    if (!pixels) return;
    const std::vector<uint8_t> dib = EncodeDib24(*pixels, kFlattenOnto);
    if (!dib.empty()) ctx_.ports.clipboard.putDib(dib);
}

void Selection::SaveAsBitmap() {
    // Taken before the dialog: an animation goes on playing while it is open.
    const std::optional<Raster> pixels = TakePixels();
    if (!pixels) return;
    SaveDialogRequest req;
    req.title = text::kSelectionSaveTitle;
    req.defaultName = text::kSelectionDefaultName;
    req.types = {text::kSelectionSaveFilter};
    req.defaultExtension = text::kSelectionSaveExtension;
    const SaveDialogAnswer answer = ctx_.ports.saveDialog.askSavePath(req);
    if (answer.outcome == SaveDialogAnswer::Outcome::Cancelled) return;
    const std::vector<uint8_t> bmp = EncodeBmp24(*pixels, kFlattenOnto);
    // A dialog that could not be shown saved nothing either, and says so.
    if (answer.outcome == SaveDialogAnswer::Outcome::Failed || answer.path.empty() || bmp.empty() ||
        !ctx_.ports.fs.writeFile(answer.path, bmp))
        ctx_.ports.dialogs.showMessage(std::string(text::kCannotCreateFile), MessageIcon::Warning);
}

void Selection::SetAsWallpaper(WallpaperStyle style) {
    const std::optional<Raster> pixels = TakePixels();
    if (!pixels) return;
    wallpaper_.SetFromRaster(*pixels, style);
}

}  // namespace lumvex
