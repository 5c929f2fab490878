#pragma once
// The system clipboard. Every call empties it and puts the viewer's own copy of the data
// there; nothing the viewer keeps is handed over. False when the clipboard refused.
#include <cstdint>
#include <vector>

namespace lumvex {

struct Clipboard {
    virtual ~Clipboard() = default;
    // A packed DIB (BITMAPINFOHEADER and bits) as CF_DIB.
    virtual bool putDib(const std::vector<std::uint8_t>& dib) = 0;
    // A DROPFILES block with its file names as CF_HDROP.
    virtual bool putFileDrop(const std::vector<std::uint8_t>& dropFiles) = 0;
    // The bytes of an enhanced metafile as CF_ENHMETAFILE.
    virtual bool putEnhMetafile(const std::vector<std::uint8_t>& emf) = 0;
    // Only empties it.
    virtual bool clear() = 0;
};

}  // namespace lumvex
