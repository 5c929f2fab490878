#pragma once
// Transparency in an encoded GIF file. Not every platform GIF encoder writes the palette's
// transparent entry into the file, so it is put there afterwards.
#include <cstdint>
#include <vector>

namespace lumvex {

// Whether the bytes are a GIF file whose blocks can be followed up to its first image.
bool IsWellFormedGif(const std::vector<std::uint8_t>& gif);

// Makes palette entry `index` transparent in the first image: the graphic control
// extension before it gets the transparency flag and the index, or one is put in front of
// the image (and the version becomes 89a, which has them). False, with the bytes
// unchanged, when they are not a GIF file that can be followed.
bool MarkGifTransparent(std::vector<std::uint8_t>& gif, std::uint8_t index);

}  // namespace lumvex
