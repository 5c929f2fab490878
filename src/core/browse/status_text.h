#pragma once
// The texts of the window title and the status panels after an open.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/browse/image_kind.h"
#include "platform/file_system.h"

namespace lumvex {


// Panel 3. Bytes below 1 KB, whole KB below 1 MB, MB and GB with at most one decimal
// (halves to even, no trailing zeros): "1023 字节", "1 KB", "1.5 MB", "3 GB".
// An unknown length gives "未知大小".
std::string FileSizeText(std::optional<uint64_t> size);
std::string GetFileSizeText(const FileSystem& fs, const std::string& path);

// `LoadTime` after the paint: elapsed milliseconds as seconds rounded to two decimals,
// halves to even. A negative elapsed time (the tick counter wrapped) counts as 0.
double LoadTimeSeconds(double elapsedMs);
// `LoadTimeText`: "0.00" for 0, otherwise the shortest text ("0.25", "1.5", "2").
std::string FormatLoadTime(double seconds);
// Panel 5 after a successful open: "载入于0.25 秒".
std::string LoadTimePanelText(std::string_view loadTimeText);

// Panel 2: "4000x3000 JPEG", or for an animation with its frame count "100x50 [3帧] GIF".
std::string SizeAndKindText(int32_t widthPx, int32_t heightPx, ImageKind kind,
                            std::optional<int32_t> frameCount = std::nullopt);

// Panel 0: one-based position and count, "3/10".
std::string PositionText(int32_t currentIndex, int32_t imageCount);

// Panel 4: three blanks, where the file icon is drawn, then the path.
std::string PathPanelText(std::string_view path);

// "Lumvex - photo.jpg" while a file is current (failed ones included), otherwise the
// program name with its version, "Lumvex v1.0".
std::string WindowTitle(std::string_view currentFile, int32_t majorVersion, int32_t minorVersion);

}  // namespace lumvex
