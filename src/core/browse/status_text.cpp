/*
 * Builds the window title and the status panel texts from a file size, a load time, a position and
 * a path. Each function works only on its arguments, except GetFileSizeText, which first asks the
 * file system for the length. Rounding works on whole numbers or on exact halves, so that equal
 * inputs always give the same text.
 */
#include "core/browse/status_text.h"

#include <cmath>

#include "core/app/paths.h"
#include "core/texts.h"

namespace lumvex {

namespace {

// value / unit rounded to `decimals` (0 or 1) places, halves to even, computed on whole
// numbers so that sizes beyond double's exact range round right too.
std::string ScaledText(uint64_t value, uint64_t unit, int decimals) {
    const uint64_t scale = decimals == 1 ? 10 : 1;
    uint64_t whole = value / unit;
    uint64_t rest = value % unit;  // < unit <= 2^30, so rest * 10 cannot overflow
    // For 1.25 MB (1310720 bytes, unit MB, one decimal): whole 1, rest 262144, scaled 12,
    // remainder 524288, which is exactly half a unit. Since 12 is even it stays, giving "1.2".
    uint64_t scaled = whole * scale + rest * scale / unit;
    uint64_t remainder = rest * scale % unit;
    if (remainder * 2 > unit || (remainder * 2 == unit && scaled % 2 == 1)) ++scaled;
    std::string text = std::to_string(scaled / scale);
    if (scale == 10 && scaled % 10 != 0) text += "." + std::to_string(scaled % 10);
    return text;
}

}  // namespace

std::string FileSizeText(std::optional<uint64_t> size) {
    if (!size) return std::string(text::kUnknownSize);
    constexpr uint64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;
    // The checks run from the largest unit down. Just below 1 MB, 1048575 bytes rounds in KB to
    // "1024 KB".
    if (*size >= GB) return ScaledText(*size, GB, 1) + " GB";
    if (*size >= MB) return ScaledText(*size, MB, 1) + " MB";
    if (*size < KB) return std::to_string(*size) + std::string(text::kBytes);
    return ScaledText(*size, KB, 0) + " KB";
}

std::string GetFileSizeText(const FileSystem& fs, const std::string& path) {
    return FileSizeText(fs.fileSize(path));
}

double LoadTimeSeconds(double elapsedMs) {
    // The negated comparison also sends NaN to 0.
    if (!(elapsedMs > 0)) return 0;
    if (elapsedMs > 1e15) elapsedMs = 1e15;  // far beyond any real load; keeps the text finite
    // ms / 10 is exact at the halves of whole milliseconds, so the halves round to even.
    return std::nearbyint(elapsedMs / 10) / 100;
}

std::string FormatLoadTime(double seconds) {
    if (!(seconds > 0)) return "0.00";
    // The clamp keeps seconds * 100 far inside the int64 range that llround returns.
    if (seconds > 1e13) seconds = 1e13;
    // llround rounds halves away from zero. Traces: 1.5 gives 150, then "1" + ".5"; 0.05 gives 5,
    // then "0" + ".0" + "5".
    auto hundredths = static_cast<int64_t>(std::llround(seconds * 100));
    if (hundredths == 0) return "0.00";
    std::string text = std::to_string(hundredths / 100);
    int64_t frac = hundredths % 100;
    if (frac != 0) {
        text += '.';
        text += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) text += static_cast<char>('0' + frac % 10);
    }
    return text;
}

std::string LoadTimePanelText(std::string_view loadTimeText) {
    std::string text(text::kLoadedIn);
    text += loadTimeText;
    text += text::kSeconds;
    return text;
}

std::string SizeAndKindText(int32_t widthPx, int32_t heightPx, ImageKind kind, std::optional<int32_t> frameCount) {
    std::string text = std::to_string(widthPx) + "x" + std::to_string(heightPx);
    if (frameCount) {
        text += " [" + std::to_string(*frameCount);
        text += text::kFrames;
    } else {
        text += ' ';
    }
    text += GetImageKindName(kind);
    return text;
}

std::string PositionText(int32_t currentIndex, int32_t imageCount) {
    // The index is widened before the + 1, so INT32_MAX gives its count without overflow.
    return std::to_string(static_cast<int64_t>(currentIndex) + 1) + "/" + std::to_string(imageCount);
}

std::string PathPanelText(std::string_view path) {
    std::string text(text::kPathIndent);
    text += path;
    return text;
}

std::string WindowTitle(std::string_view currentFile, int32_t majorVersion, int32_t minorVersion) {
    std::string title(text::kAppName);
    // A current file shows only its name; the version appears only when no file is current.
    if (!currentFile.empty()) return title + " - " + GetFileNameOfPath(currentFile);
    return title + " v" + std::to_string(majorVersion) + "." + std::to_string(minorVersion);
}

}  // namespace lumvex
