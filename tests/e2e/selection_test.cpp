// Region selection: a Shift drag over the zoomed image, its size in the status bar, the
// selection menu, and what copy, save and wallpaper take from the display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <algorithm>
#include <functional>

#include "driver/command_ids.h"
#include "driver/driver.h"
#include "driver/fault_drive.h"

namespace lumvex::e2e {
namespace {

// A 24-bit BMP whose every pixel differs from its neighbours, so that a shifted or
// scaled copy shows.
bool WriteGradientBmp(const std::wstring& path, int w, int h) {
    return WriteBmpOf(path, w, h, [](int x, int y) { return RGB((x * 11) & 0xFF, (y * 7) & 0xFF, (x * 5 + y * 3) & 0xFF); });
}

// Puts the cursor at `p` with one move event, or two when it is there already (a move to
// where the cursor is gets dropped).
bool GoTo(POINT p) {
    POINT c{};
    GetCursorPos(&c);
    if (c.x == p.x && c.y == p.y) MoveMouseDirect({p.x + 1, p.y});
    return MoveMouseDirect(p);
}

// "(x,y)": a position text of the status bar.
bool PositionIn(const std::wstring& text, POINT& at) {
    int x = 0, y = 0;
    wchar_t close = 0;
    if (swscanf(text.c_str(), L"(%d,%d%lc", &x, &y, &close) != 3 || close != L')') return false;
    at = {x, y};
    return true;
}

void SendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// Sends one input step and waits for its effect; under Wine an event is now and then
// lost, so the step is sent once more before giving up.
bool Step(const std::function<void()>& send, const std::function<bool()>& taken, int timeoutMs = 3000) {
    send();
    if (WaitUntil(taken, timeoutMs)) return true;
    send();
    return WaitUntil(taken, timeoutMs);
}

// A packed DIB's size and its pixels as 0x00RRGGBB, rows top-down.
struct DibPixels {
    int width = 0, height = 0, bitCount = 0;
    std::vector<uint32_t> px;
};
DibPixels ReadDib(const uint8_t* dib, size_t size) {
    DibPixels out;
    if (size < sizeof(BITMAPINFOHEADER)) return out;
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    out.width = h.biWidth;
    out.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    out.bitCount = h.biBitCount;
    if (h.biBitCount != 24 || h.biCompression != BI_RGB) return out;
    const size_t stride = (size_t(out.width) * 3 + 3) & ~size_t{3};
    if (size < h.biSize + stride * size_t(out.height)) return out;
    for (int y = 0; y < out.height; ++y) {
        const int row = h.biHeight < 0 ? y : out.height - 1 - y;
        const uint8_t* p = dib + h.biSize + stride * size_t(row);
        for (int x = 0; x < out.width; ++x, p += 3) out.px.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }
    return out;
}

DibPixels ClipboardDib() {
    DibPixels out;
    if (!OpenClipboard(nullptr)) return out;
    if (HANDLE h = GetClipboardData(CF_DIB)) {
        if (const void* p = GlobalLock(h)) {
            out = ReadDib(static_cast<const uint8_t*>(p), GlobalSize(h));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

void EmptyTheClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

std::vector<uint32_t> ScreenRgb(RECT r) {
    std::vector<uint32_t> px = CaptureScreen(r);
    for (uint32_t& p : px) p &= 0x00FFFFFF;
    return px;
}

// A viewer showing a 150 x 100 picture at 200 %, which still fits the viewing area, and
// the image box's place on the screen.
struct Zoomed {
    TempFolder dir;
    bool written = WriteGradientBmp(dir / L"g.bmp", 150, 100);
    Viewer v = StartViewer({.settings = {{"Set", "ZoomType", "0"}, {"Set", "AutoSize", "0"}}, .open = dir / L"g.bmp"});
    RECT box{};
    std::wstring loadText;

    ::testing::AssertionResult Start() {
        if (!written || !v.Started() || !v.WaitPanel(2, L"150x100 BMP")) return ::testing::AssertionFailure() << "start";
        v.PostCommand(cmd::ZoomIn);
        if (!v.WaitPanel(1, L"150%")) return ::testing::AssertionFailure() << "150%";
        v.PostCommand(cmd::ZoomIn);
        if (!v.WaitPanel(1, L"200%") || !v.WaitIdle()) return ::testing::AssertionFailure() << U8(v.PanelText(1));
        box = ClientRectOnScreen(v.ImageBox());
        loadText = v.PanelText(5);
        if (box.right - box.left != 300 || box.bottom - box.top != 200)
            return ::testing::AssertionFailure() << "box " << box.right - box.left << "x" << box.bottom - box.top;
        if (!Foreground(v.Main())) return ::testing::AssertionFailure() << "foreground";
        return ::testing::AssertionSuccess();
    }
    POINT At(int x, int y) const { return {box.left + x, box.top + y}; }
    RECT Area(int x, int y, int w, int h) const { return {box.left + x, box.top + y, box.left + x + w, box.top + y + h}; }

    // Shift held over `from`, a drag by (dx, dy), release, Shift released (box pixels):
    // each step waits for the status text it gives. `sel` gets the frame on the screen.
    ::testing::AssertionResult DragOnce(POINT from, int dx, int dy, RECT& sel) {
        const std::wstring size = L"(" + std::to_wstring(std::abs(dx)) + L"x" + std::to_wstring(std::abs(dy)) + L")";
        if (!GoTo(At(from.x, from.y)) || !v.WaitIdle()) return ::testing::AssertionFailure() << "cursor to the start";
        POINT at{};
        const auto nearStart = [&] {
            return PositionIn(v.PanelText(5), at) && std::abs(at.x - from.x) <= 3 && std::abs(at.y - from.y) <= 3;
        };
        bool again = false;
        const auto shift = [&] {
            // A move that arrives late shows its own position: the repeat moves there again.
            if (again) {
                MoveMouseDirect(At(from.x + 1, from.y));
                MoveMouseDirect(At(from.x, from.y));
            }
            again = true;
            SendKey(VK_SHIFT, false);
        };
        if (!Step(shift, nearStart)) return ::testing::AssertionFailure() << "Shift: the position text, got " << U8(v.PanelText(5));
        // A motion the window system reports late moves the cursor once more: the press
        // waits until the position has held still for a moment.
        std::wstring last = v.PanelText(5);
        double since = NowMs();
        WaitUntil([&] {
            const std::wstring now = v.PanelText(5);
            if (now != last) {
                last = now;
                since = NowMs();
            }
            return NowMs() - since >= 300;
        });
        if (!nearStart()) return ::testing::AssertionFailure() << "the cursor wandered to " << U8(v.PanelText(5));
        if (!Step([] { SendMouseDown(MOUSEEVENTF_LEFTDOWN); }, [&] { return CapturedBy(v.ImageBox()); }))
            return ::testing::AssertionFailure() << "the press";
        // The press shows where it landed: the frame starts there.
        if (!v.WaitIdle() || !nearStart()) return ::testing::AssertionFailure() << "the press point, got " << U8(v.PanelText(5));
        const POINT anchor = at, to{anchor.x + dx, anchor.y + dy};
        again = false;
        const bool dragged = Step(
            [&] {
                // A move to where the cursor already is gets dropped: the repeat steps beside it first.
                if (again) MoveMouseDirect(At(to.x + 1, to.y));
                again = true;
                MoveMouseDirect(At(to.x, to.y));
            },
            [&] { return v.PanelText(5) == size; });
        if (!dragged) return ::testing::AssertionFailure() << "the drag: the size text, got " << U8(v.PanelText(5));
        if (!Step([] { SendMouseUp(MOUSEEVENTF_LEFTUP); }, [&] { return !CapturedBy(v.ImageBox()); }))
            return ::testing::AssertionFailure() << "the release";
        if (!v.WaitIdle() || v.PanelText(5) != size)
            return ::testing::AssertionFailure() << "the size text stays after the release, got " << U8(v.PanelText(5));
        if (!Step([] { SendKey(VK_SHIFT, true); }, [&] { return v.PanelText(5) == loadText; }))
            return ::testing::AssertionFailure() << "Shift released: the load text is back, got " << U8(v.PanelText(5));
        sel = Area(std::min(anchor.x, to.x), std::min(anchor.y, to.y), std::abs(dx), std::abs(dy));
        return ::testing::AssertionSuccess();
    }

    // The drag once more from a clean state when an input event of the first went astray.
    ::testing::AssertionResult ShiftDrag(POINT from, int dx, int dy, RECT& sel) {
        const ::testing::AssertionResult first = DragOnce(from, dx, dy, sel);
        if (first) return first;
        if (CapturedBy(v.ImageBox())) Step([] { SendMouseUp(MOUSEEVENTF_LEFTUP); }, [&] { return !CapturedBy(v.ImageBox()); });
        SendKey(VK_SHIFT, true);
        PostKey(v.Main(), VK_ESCAPE);  // removes a frame the first try left
        if (!v.WaitIdle()) return first;
        return DragOnce(from, dx, dy, sel) << " (second try; the first: " << first.message() << ")";
    }
};

// The push button of a dialog with id `id` (list views and toolbars inside a file dialog
// can carry the same id).
HWND ButtonOf(HWND dialog, int id) {
    for (HWND c : Descendants(dialog))
        if (GetDlgCtrlID(c) == id && ClassOf(c) == L"Button") return c;
    return nullptr;
}

// A dialog of the viewer other than `besides`, with a control of id `id`.
HWND OtherDialogWith(DWORD pid, HWND besides, int id) {
    struct Find {
        DWORD pid;
        HWND besides, found;
        int id;
    } search{pid, besides, nullptr, id};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* f = reinterpret_cast<Find*>(lp);
            if (h != f->besides && PidOf(h) == f->pid && IsWindowVisible(h) && ClassOf(h) == L"#32770" &&
                ButtonOf(h, f->id)) {
                f->found = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The viewer's visible windows with their texts, for a failure's message.
std::string WindowsOf(DWORD pid) {
    std::string out;
    for (HWND top : Descendants(GetDesktopWindow())) {
        if (PidOf(top) != pid || !IsWindowVisible(top) || GetAncestor(top, GA_PARENT) != GetDesktopWindow()) continue;
        out += U8(ClassOf(top)) + " \"" + U8(TextOf(top)) + "\"\n";
        for (HWND c : Descendants(top))
            if (IsWindowVisible(c)) out += "  " + U8(ClassOf(c)) + " " + std::to_string(GetDlgCtrlID(c)) + " \"" + U8(TextOf(c)) + "\"\n";
    }
    return out;
}

// The save dialog the selection opens, with its name box.
struct SaveBox {
    HWND dialog = nullptr, name = nullptr;
    bool Open(const Viewer& v) {
        v.PostCommand(cmd::SaveSelection);
        if (!WaitUntil([&] { return (dialog = FindTopLevel(v.Pid(), L"#32770", L"图像另存为")) != nullptr; })) return false;
        return WaitUntil([&] {
            for (HWND c : Descendants(dialog))
                if (ClassOf(c) == L"Edit" && IsWindowVisible(c) && TextOf(c) == L"新图像") return (name = c) != nullptr;
            return false;
        });
    }
    void Accept(const std::wstring& path) const {
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        PostMessageW(ButtonOf(dialog, IDOK), BM_CLICK, 0, 0);
    }
};

// The width, height and bit count of a BMP file's header; zeros when it is none.
struct BmpHeader {
    int width = 0, height = 0, bits = 0;
};
BmpHeader ReadBmpHeader(const std::string& bytes) {
    BmpHeader out;
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return out;
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes.data() + 14, sizeof h);
    out.width = h.biWidth;
    out.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    out.bits = h.biBitCount;
    return out;
}


TEST(Selection, ShiftDragCopiesTheDisplayedPixelsAndAClickRemovesTheFrame) {
    Zoomed z;
    ASSERT_TRUE(z.Start());
    RECT sel{};
    ASSERT_TRUE(z.ShiftDrag({40, 30}, 100, 50, sel));
    // The frame is on the screen: its line is black and white dots.
    std::vector<uint32_t> shown;
    auto framed = [&] {
        shown = ScreenRgb(sel);
        int white = 0;
        for (int x = 0; x < 100; ++x) {
            for (uint32_t p : {shown[size_t(x)], shown[size_t(49 * 100 + x)]}) {
                if (p != 0 && p != 0xFFFFFF) return false;
                white += p == 0xFFFFFF;
            }
        }
        return white == 100;  // every other pixel of both lines
    };
    ASSERT_TRUE(WaitUntil(framed)) << "the finished frame on the screen";

    // A right click inside: the selection menu with its items, all enabled.
    MenuProbe probe;
    ASSERT_TRUE(probe.Attach(z.v.Main()));
    ASSERT_TRUE(MoveMouseTo(z.At(90, 55)));
    HWND popup = nullptr;
    ASSERT_TRUE(Step([] { SendMouseButton(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); },
                     [&] { return (popup = FindTopLevel(z.v.Pid(), L"#32768")) != nullptr; }));
    const std::wstring dump = probe.PopupMenu(z.v.Main(), popup);
    for (int id : {cmd::CopySelection, cmd::SaveSelection, cmd::SelectionWallpaper}) {
        const std::wstring line = MenuProbe::Line(dump, unsigned(id));
        EXPECT_FALSE(line.empty()) << id << "\n" << U8(dump);
        EXPECT_EQ(line.find(L"grayed"), std::wstring::npos) << U8(line);
    }
    EXPECT_EQ(MenuProbe::Line(dump, cmd::ContextFullScreen), L"") << "not the context menu";
    PostMessageW(z.v.Main(), WM_CANCELMODE, 0, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntil([&] { return FindTopLevel(z.v.Pid(), L"#32768") == nullptr; }));

    EmptyTheClipboard();
    z.v.PostCommand(cmd::CopySelection);
    ASSERT_TRUE(WaitUntil([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }));
    const DibPixels dib = ClipboardDib();
    ASSERT_EQ(dib.width, 100);
    ASSERT_EQ(dib.height, 50);
    ASSERT_EQ(dib.px.size(), 5000u);
    // Inside the frame's line the screen shows the same pixels (once the closed menu's
    // place is painted again).
    int differing = 0;
    EXPECT_TRUE(WaitUntil([&] {
        shown = ScreenRgb(sel);
        differing = 0;
        for (int y = 1; y < 49; ++y)
            for (int x = 1; x < 99; ++x) differing += shown[size_t(y) * 100 + x] != dib.px[size_t(y) * 100 + x];
        return differing == 0;
    })) << differing << " pixels differ";

    // A click without movement removes the frame: the screen then shows exactly the copy,
    // its edges too, so the copy holds no frame pixels and the screen no frame.
    ASSERT_TRUE(MoveMouseTo(z.At(200, 150)));
    ASSERT_TRUE(Step([] { SendMouseButton(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); },
                     [&] { return ScreenRgb(sel) == dib.px; }))
        << "frame still shown, or the copy differs from the display";
    SaveScreenBmp(ArtefactFolder() + L"\\selection_removed.bmp", z.box);
}

TEST(Selection, SaveWritesTheSelectionAsBmpAndNoAtTheReplaceQuestionKeepsTheOldFile) {
    Zoomed z;
    ASSERT_TRUE(z.Start());
    RECT sel{};
    ASSERT_TRUE(z.ShiftDrag({160, 110}, -100, -50, sel));  // up and to the left
    const std::wstring target = z.dir / L"sel.bmp";
    SaveBox save;
    ASSERT_TRUE(save.Open(z.v)) << "the dialog and its name box showing 新图像";
    save.Accept(target);
    std::string bytes;
    ASSERT_TRUE(WaitUntil([&] {
        bytes = ReadFileBytes(target);
        return bytes.size() >= 54 + 100 * 3 * 50;
    })) << WindowsOf(z.v.Pid());
    const BmpHeader h = ReadBmpHeader(bytes);
    EXPECT_EQ(h.width, 100);
    EXPECT_EQ(h.height, 50);
    EXPECT_EQ(h.bits, 24);
    ASSERT_TRUE(WaitUntil([&] { return FindTopLevel(z.v.Pid(), L"#32770", L"图像另存为") == nullptr; }));

    // The same name again: No at the question leaves the file as it was.
    ASSERT_TRUE(WriteBytes(target, "the old file"));
    ASSERT_TRUE(save.Open(z.v));
    save.Accept(target);
    HWND question = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (question = OtherDialogWith(z.v.Pid(), save.dialog, IDNO)) != nullptr; }))
        << "the replace question";
    PostMessageW(ButtonOf(question, IDNO), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
    PostMessageW(ButtonOf(save.dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(save.dialog); }));
    ASSERT_TRUE(z.v.WaitIdle());
    EXPECT_EQ(ReadFileBytes(target), "the old file");
}

// The selection saved onto a drive that is full and then read-only, over an existing file
// (after Yes) and under a new name: the failure is told, the old file is as it was to the
// byte, nothing else is left in its folder, and the selection can still be copied.
TEST(Selection, SaveOntoAFullOrReadOnlyDriveIsToldAndLeavesTheOldFileAsItWas) {
    FaultDrive drive;
    LUMVEX_NEED_FAULT_DRIVE(drive);
    const std::wstring out = drive / L"out", target = out + L"\\sel.bmp";
    ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
    const std::string old = "the user's old file, not to be touched";
    ASSERT_TRUE(WriteBytes(target, old));
    Zoomed z;
    ASSERT_TRUE(z.Start());
    RECT sel{};
    ASSERT_TRUE(z.ShiftDrag({40, 30}, 100, 50, sel));
    for (const bool full : {true, false}) {
        ASSERT_TRUE(full ? drive.Fill() : drive.ReadOnly(true));
        for (const std::wstring& name : {target, out + L"\\new.bmp"}) {
            SCOPED_TRACE((full ? "full, " : "read-only, ") + U8(name));
            SaveBox save;
            ASSERT_TRUE(save.Open(z.v));
            save.Accept(name);
            if (name == target) {
                HWND question = nullptr;
                ASSERT_TRUE(WaitUntil([&] { return (question = OtherDialogWith(z.v.Pid(), save.dialog, IDYES)) != nullptr; }))
                    << "the replace question";
                PostMessageW(ButtonOf(question, IDYES), BM_CLICK, 0, 0);
            }
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(save.dialog); }, 15000));
            HWND box = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (box = FindTopLevel(z.v.Pid(), nullptr, L"Lumvex")) != nullptr; }))
                << WindowsOf(z.v.Pid());
            std::wstring said;
            for (HWND c : Descendants(box))
                if (ClassOf(c) == L"Static" && !TextOf(c).empty()) said = TextOf(c);
            EXPECT_TRUE(said == L"保存失败" || said == L"无法创建文件") << U8(said);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
            ASSERT_TRUE(z.v.WaitIdle());
            EXPECT_EQ(ReadFileBytes(target), old);
            EXPECT_EQ(Listing(out), "sel.bmp ") << "nothing half-written, no temporary";
        }
        ASSERT_TRUE(full ? drive.Unfill() : drive.ReadOnly(false));
    }
    // The viewer goes on: the selection is still there to copy.
    EmptyTheClipboard();
    z.v.PostCommand(cmd::CopySelection);
    ASSERT_TRUE(WaitUntil([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }));
    const DibPixels dib = ClipboardDib();
    EXPECT_EQ(dib.width, 100);
    EXPECT_EQ(dib.height, 50);
}

TEST(Selection, TileWallpaperWritesTheSelectionAndTheTileValues) {
    Zoomed z;
    ASSERT_TRUE(z.Start());
    RECT sel{};
    ASSERT_TRUE(z.ShiftDrag({20, 20}, 100, 50, sel));
    const std::wstring file = DataFolder() + L"\\WallPaper.bmp";
    DeleteFileW(file.c_str());
    z.v.PostCommand(cmd::SelectionWallpaperTile);
    BmpHeader h;
    ASSERT_TRUE(WaitUntil([&] {
        h = ReadBmpHeader(ReadFileBytes(file));
        return h.width != 0;
    }));
    EXPECT_EQ(h.width, 100);
    EXPECT_EQ(h.height, 50);
    auto value = [](const wchar_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::wstring(L"<no key>");
        wchar_t buf[16] = L"";
        DWORD size = sizeof buf - sizeof(wchar_t), type = 0;
        const LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS && type == REG_SZ ? std::wstring(buf) : std::wstring(L"<missing>");
    };
    EXPECT_EQ(value(L"TileWallpaper"), L"1");
    EXPECT_EQ(value(L"WallpaperStyle"), L"0");
}

}  // namespace
}  // namespace lumvex::e2e
