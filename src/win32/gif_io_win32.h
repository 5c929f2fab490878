#pragma once
// The GIF reader's two ports on Windows: the loaded file, held open for the frames' reads,
// and the system picture decoder for the one-frame streams.
#include "platform/byte_source.h"
#include "platform/picture_decoder.h"

namespace lumvex::win {

class Win32ByteSource : public ByteSource {
public:
    std::unique_ptr<ByteFile> open(const std::string& path) override;
};

// Decodes with OleLoadPicture from a memory stream: the frame keeps its own size and its
// transparency, and drops its offset (the drawing places it).
class OlePictureDecoder : public PictureDecoder {
public:
    PicturePtr pictureFromBytes(std::span<const std::byte> bytes) override;
};

}  // namespace lumvex::win
