/*
 * Each of the four calls goes through Put, which counts the attempt and, unless refused, replaces
 * the format and bytes together, so a test reads back one whole clipboard state.
 */
#pragma once
// The clipboard as the last data put on it.
#include "platform/clipboard.h"

namespace lumvex::test {

struct FakeClipboard : Clipboard {
    enum class Format { None, Dib, FileDrop, EnhMetafile };
    Format format = Format::None;
    std::vector<std::uint8_t> bytes;
    bool refuse = false;
    int puts = 0;

    bool putDib(const std::vector<std::uint8_t>& dib) override { return Put(Format::Dib, dib); }
    bool putFileDrop(const std::vector<std::uint8_t>& drop) override { return Put(Format::FileDrop, drop); }
    bool putEnhMetafile(const std::vector<std::uint8_t>& emf) override { return Put(Format::EnhMetafile, emf); }
    bool clear() override { return Put(Format::None, {}); }

private:
    // A refused put still counts in `puts` but leaves the earlier format and bytes in place, and
    // clear() stores None with no bytes.
    bool Put(Format f, const std::vector<std::uint8_t>& b) {
        ++puts;
        if (refuse) return false;
        format = f;
        bytes = b;
        return true;
    }
};

}  // namespace lumvex::test
