/*
 * Turns pixels into encoded file bytes through GDI+, either a Raster of straight-alpha 32-bit
 * pixels or an IndexedRaster of palette indices. Each encode checks the dimensions against the
 * pixel count, makes sure GDI+ is ready and builds an EncoderParameterBlock from the settings, in
 * that order. It then wraps the pixels in a GDI+ bitmap held by a BitmapOwner and hands it to
 * SaveToBytes, which saves into a stream in memory and copies the stream out. Any failing step
 * gives an empty vector, so callers only need to test for empty. showBusy is separate from
 * encoding and swaps the wait cursor in and out.
 */
#include "win32/image_encoder_win32.h"

#include <cstddef>
#include <cstring>
#include <limits>

#include "win32/gdiplus_session.h"
#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

using namespace Gdiplus;

// CLSIDFromString does the parsing, so any text it rejects gives false; `out` is not to be relied
// on then.
bool ParseGuid(const std::string& text, GUID& out) {
    std::wstring wide = Wide(text);
    return SUCCEEDED(CLSIDFromString(wide.data(), &out));
}

// A GDI+ bitmap disposed at the end of the scope.
struct BitmapOwner {
    // Stays null until GdipCreateBitmapFromScan0 fills it, so a return before creation disposes
    // nothing.
    GpBitmap* bitmap = nullptr;
    ~BitmapOwner() {
        if (bitmap) DllExports::GdipDisposeImage(bitmap);
    }
};

// The bytes the encoder writes for `bitmap`: into a stream in memory, then copied out.
std::vector<std::uint8_t> SaveToBytes(GpBitmap* bitmap, const EncoderParameterBlock& block) {
    com_ptr<IStream> stream;
    // A null HGLOBAL lets the stream allocate its own memory, and TRUE frees that memory with the
    // stream, so the HGLOBAL read below is valid only while `stream` lives.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) || !stream) return {};
    if (DllExports::GdipSaveImageToStream(bitmap, stream.get(), &block.encoder(), block.get()) != Ok) return {};
    STATSTG stat{};
    // Zero bytes means the encoder wrote nothing; more than the uint32 maximum is refused before
    // the size is used as a vector length.
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart == 0 ||
        stat.cbSize.QuadPart > std::numeric_limits<std::uint32_t>::max())
        return {};
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream.get(), &memory)) || !memory) return {};
    const void* p = GlobalLock(memory);
    if (!p) return {};
    // Copied while the memory is locked; the pointer is not used after GlobalUnlock.
    std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(p),
                                    static_cast<const std::uint8_t*>(p) + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return bytes;
}

// The stride passed to GDI+ is width * 4 as an INT, so width is capped at INT max / 4. The product
// is taken in size_t: 3 x 2 needs exactly 6 pixels.
bool Consistent(int width, int height, std::size_t pixels) {
    return width > 0 && height > 0 && width <= std::numeric_limits<INT>::max() / 4 &&
           pixels == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

// The Parameter array is sized for n entries, but for at least one, because the platform's
// structure declares a one-entry array. storage_ rounds the byte size up to whole 64-bit words: 36
// bytes gives (36 + 7) / 8 = 5 words.
EncoderParameterBlock::EncoderParameterBlock(const EncoderSettings& settings) {
    ok_ = ParseGuid(settings.encoderClsid, encoder_);
    const std::size_t n = settings.parameters.size();
    // The count, then the entries where the platform's own structure puts them.
    size_ = offsetof(EncoderParameters, Parameter) + (n ? n : 1) * sizeof(EncoderParameter);
    storage_.assign((size_ + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t), 0);
    // Reserved to n, so push_back never reallocates and the e.Value pointers taken below stay
    // valid.
    values_.reserve(n);
    auto* block = reinterpret_cast<EncoderParameters*>(storage_.data());
    block->Count = static_cast<UINT>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const EncoderParameterValue& p = settings.parameters[i];
        values_.push_back(p.value);
        EncoderParameter& e = block->Parameter[i];
        // One unreadable parameter identifier makes the whole block not ok, but the loop still
        // fills every entry.
        if (!ParseGuid(p.guid, e.Guid)) ok_ = false;
        e.NumberOfValues = 1;
        e.Type = p.type;
        e.Value = &values_.back();
    }
}

std::vector<std::uint8_t> Win32ImageEncoder::encode(const Raster& image, const EncoderSettings& settings) {
    if (!Consistent(image.width, image.height, image.argb.size())) return {};
    if (!GdiPlusReady()) return {};
    const EncoderParameterBlock block(settings);
    if (!block.ok()) return {};
    // Made from the pixels themselves, straight alpha as they are: a bitmap handle would
    // lose the alpha on the way.
    std::vector<std::uint32_t> argb = image.argb;  // GDI+ takes the memory as writable
    BitmapOwner bitmap;
    // argb is declared before bitmap, so the bitmap is disposed before the memory it reads from
    // goes away.
    if (DllExports::GdipCreateBitmapFromScan0(image.width, image.height, image.width * 4, PixelFormat32bppARGB,
                                              reinterpret_cast<BYTE*>(argb.data()), &bitmap.bitmap) != Ok ||
        !bitmap.bitmap)
        return {};
    return SaveToBytes(bitmap.bitmap, block);
}

// The palette must have 1 to 256 entries, and every index must fall below its size.
std::vector<std::uint8_t> Win32ImageEncoder::encodeIndexed(const IndexedRaster& image, const EncoderSettings& settings) {
    if (!Consistent(image.width, image.height, image.indices.size()) || image.palette.empty() || image.palette.size() > 256)
        return {};
    for (std::uint8_t i : image.indices)
        if (i >= image.palette.size()) return {};
    if (!GdiPlusReady()) return {};
    const EncoderParameterBlock block(settings);
    if (!block.ok()) return {};
    BitmapOwner bitmap;
    // A stride of 0 with no buffer lets GDI+ allocate the pixels itself; they are filled through
    // LockBits below.
    if (DllExports::GdipCreateBitmapFromScan0(image.width, image.height, 0, PixelFormat8bppIndexed, nullptr,
                                              &bitmap.bitmap) != Ok ||
        !bitmap.bitmap)
        return {};
    // ColorPalette ends in a one-entry array: room for all of them behind it.
    std::vector<std::uint64_t> paletteStorage(
        (offsetof(ColorPalette, Entries) + image.palette.size() * sizeof(ARGB) + 7) / 8, 0);
    auto* palette = reinterpret_cast<ColorPalette*>(paletteStorage.data());
    // Only the flag depends on transparentIndex; the entries' alpha comes straight from
    // image.palette.
    palette->Flags = image.transparentIndex >= 0 ? PaletteFlagsHasAlpha : 0;
    palette->Count = static_cast<UINT>(image.palette.size());
    std::memcpy(palette->Entries, image.palette.data(), image.palette.size() * sizeof(ARGB));
    if (DllExports::GdipSetImagePalette(bitmap.bitmap, palette) != Ok) return {};
    const GpRect all{0, 0, image.width, image.height};
    BitmapData data{};
    if (DllExports::GdipBitmapLockBits(bitmap.bitmap, &all, ImageLockModeWrite, PixelFormat8bppIndexed, &data) != Ok)
        return {};
    // Row by row, because the locked Stride can be wider than width: a width-5 row copies 5 bytes,
    // whatever the stride.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    image.indices.data() + static_cast<std::size_t>(y) * image.width, static_cast<std::size_t>(image.width));
    // The written indices reach the bitmap only once it is unlocked.
    if (DllExports::GdipBitmapUnlockBits(bitmap.bitmap, &data) != Ok) return {};
    return SaveToBytes(bitmap.bitmap, block);
}

// SetCursor hands back the cursor it replaces, which is kept for the restore; if none was
// recorded, the arrow is shown.
void Win32ImageEncoder::showBusy(bool on) {
    if (on)
        before_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    else
        SetCursor(before_ ? before_ : LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace lumvex::win
