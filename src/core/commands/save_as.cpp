#include "core/commands/save_as.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "core/app/paths.h"
#include "core/commands/file_commands.h"
#include "core/image/bmp_writer.h"
#include "core/image/gif_transparency.h"
#include "core/image/quantize.h"
#include "core/texts.h"

namespace lumvex {
namespace {

// The platform's built-in encoders and parameter identifiers.
constexpr const char* kJpegEncoder = "{557CF401-1A04-11D3-9A73-0000F81EF32E}";
constexpr const char* kGifEncoder = "{557CF402-1A04-11D3-9A73-0000F81EF32E}";
constexpr const char* kPngEncoder = "{557CF406-1A04-11D3-9A73-0000F81EF32E}";
constexpr const char* kTiffEncoder = "{557CF405-1A04-11D3-9A73-0000F81EF32E}";
constexpr const char* kQualityParameter = "{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}";
constexpr const char* kCompressionParameter = "{E09D739D-CCD4-44EE-8EBA-3FBF8BE4FC58}";
constexpr const char* kColourDepthParameter = "{66087055-AD66-4C7C-9A18-38A2310B8337}";

// The hourglass for as long as a conversion runs, however it ends.
class BusyScope {
public:
    explicit BusyScope(ImageEncoder& encoder) : encoder_(encoder) { encoder_.showBusy(true); }
    ~BusyScope() { encoder_.showBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ImageEncoder& encoder_;
};

std::vector<std::uint8_t> Encode(const Picture& picture, SaveFormat format, std::uint32_t background,
                                 ImageEncoder& encoder) {
    // The encoders take pixels only: a drawing would have to be rendered first, and a file
    // of these types must not pretend to be the metafile it came from.
    if (format != SaveFormat::Bmp && picture.isMetafile()) return {};
    const Raster pixels = picture.pixels();
    if (pixels.empty()) return {};
    // 24 bits a pixel, unless there is alpha to keep: then 32, or TIFF would lose it.
    const bool alpha = std::any_of(pixels.argb.begin(), pixels.argb.end(), [](std::uint32_t p) { return (p >> 24) != 0xFF; });
    const EncoderSettings settings =
        EncoderSettingsFor(format, kSaveQuality, alpha ? kSaveColourDepthAlpha : kSaveColourDepth, kSaveCompression);
    switch (format) {
        case SaveFormat::Bmp: return EncodeBmp24(pixels, background);
        case SaveFormat::Jpeg: return encoder.encode(FlattenOnBackground(pixels, background), settings);
        case SaveFormat::Png:
        case SaveFormat::Tiff: return encoder.encode(pixels, settings);
        case SaveFormat::Gif: {
            // The platform's GIF encoder writes broken or poorly dithered files from
            // true-colour bitmaps: it gets a palette made here.
            const IndexedRaster indexed = QuantizeTo256(pixels);
            if (indexed.indices.empty()) return {};
            std::vector<std::uint8_t> gif = encoder.encodeIndexed(indexed, settings);
            // Some encoders leave the transparent entry unmarked; a file that cannot be
            // followed is no GIF to write at all.
            const bool marked = indexed.transparentIndex < 0
                                    ? IsWellFormedGif(gif)
                                    : MarkGifTransparent(gif, static_cast<std::uint8_t>(indexed.transparentIndex));
            return marked ? gif : std::vector<std::uint8_t>{};
        }
    }
    return {};
}

}  // namespace

EncoderSettings EncoderSettingsFor(SaveFormat format, std::uint32_t quality, std::uint32_t colourDepth,
                                   std::uint32_t compression) {
    switch (format) {
        case SaveFormat::Jpeg: return {kJpegEncoder, {{kQualityParameter, kEncoderValueLong, quality}}};
        case SaveFormat::Gif: return {kGifEncoder, {}};
        case SaveFormat::Png: return {kPngEncoder, {}};
        case SaveFormat::Tiff:
            return {kTiffEncoder,
                    {{kCompressionParameter, kEncoderValueLong, compression},
                     {kColourDepthParameter, kEncoderValueLong, colourDepth}}};
        case SaveFormat::Bmp: break;
    }
    return {};
}

Raster FlattenOnBackground(const Raster& image, std::uint32_t background) {
    Raster out = image;
    const std::uint32_t bg[3] = {(background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF};  // B, G, R
    for (std::uint32_t& p : out.argb) {
        const std::uint32_t a = p >> 24;
        if (a == 0xFF) continue;
        std::uint32_t flat = 0xFF000000;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t shift = 8 * static_cast<std::uint32_t>(c);  // blue, green, red
            const std::uint32_t fg = (p >> shift) & 0xFF;
            flat |= ((fg * a + bg[c] * (255 - a) + 127) / 255) << shift;
        }
        p = flat;
    }
    return out;
}

std::vector<std::uint8_t> ConvertImage(const Picture* picture, SaveFormat format, std::uint32_t background,
                                       ImageEncoder& encoder) {
    if (!picture || !picture->hasHandle()) return {};
    BusyScope busy(encoder);
    try {
        return Encode(*picture, format, background, encoder);
    } catch (const std::bad_alloc&) {
        return {};  // a picture too large to convert: reported like any other failure
    }
}

void FileCommands::SaveAs() {
    const Ports& ports = ctx_.ports;
    SaveDialogRequest request;
    request.title = text::kSaveAsTitle;
    request.defaultName = text::kSaveAsDefaultName;
    request.types.assign(std::begin(text::kSaveAsTypes), std::end(text::kSaveAsTypes));
    // Left empty: a name typed without an extension gets the chosen type's own, a name
    // with one keeps it. The path is then used exactly as the dialog returns it.
    request.defaultExtension.clear();
    const SaveDialogAnswer answer = ports.saveDialog.askSavePath(request);
    if (answer.outcome == SaveDialogAnswer::Outcome::Cancelled) return;
    const auto failed = [&] { ports.dialogs.showMessage(std::string(text::kSaveFailed), MessageIcon::Warning); };
    const int types = static_cast<int>(std::size(text::kSaveAsTypes));
    if (answer.outcome != SaveDialogAnswer::Outcome::Chosen || answer.path.empty() || answer.typeIndex < 1 ||
        answer.typeIndex > types)
        return failed();
    // Encoded in memory first: the file on disk, the shown file included, is replaced
    // only by a complete encoding, and stays as it was otherwise.
    const std::vector<std::uint8_t> bytes = ConvertImage(ctx_.state.CurrentPicture.get(), SaveFormat(answer.typeIndex),
                                                         BackColorRgb(ctx_.settings.BackColor), ports.encoder);
    if (bytes.empty() || !ports.fs.writeFile(answer.path, bytes)) failed();
}

}  // namespace lumvex
