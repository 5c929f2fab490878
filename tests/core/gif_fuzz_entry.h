#pragma once
// One run of the GIF reader over arbitrary bytes: load, build every frame's stream, remove
// and move frames through the control, and check what must hold of any successful load.
// Shared by the fuzz target and by the test that replays the saved fuzz corpus.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/gif/gif_reader.h"
#include "fakes/gif_control_fakes.h"
#include "fakes/memory_byte_source.h"

namespace lumvex::fuzz {

// Every frame's stream must be the file's header without any introducer it ends with, an
// introducer when the frame's slice starts at its extension's label and none when it starts
// at its image separator, the slice, and a trailer: whatever was removed or moved before.
inline std::string CheckFrameStreams(GifReader& reader, const uint8_t* data, size_t size) {
    const auto headerLen = static_cast<size_t>(reader.gifHeaderLen());
    if (headerLen < 13 || headerLen >= size) return "header length outside the file";
    // The header stops either at the first image separator or just past the first graphic
    // control extension's introducer.
    const bool headerAtImage = data[headerLen] == 0x2C;
    if (!headerAtImage && (data[headerLen - 1] != 0x21 || data[headerLen] != 0xF9)) return "header ends inside a block";
    const size_t core = headerAtImage ? headerLen : headerLen - 1;
    for (int32_t i = 1; i <= reader.gifFrameCount(); ++i) {
        const GifFrame& f = *reader.Frame(i);
        const auto start = static_cast<size_t>(f.FrameDataStart());
        const auto end = static_cast<size_t>(f.FrameDataEnd());
        if (f.FrameDataStart() < 13 || end <= start || end > size) return "frame range outside the file";
        const bool atImage = data[start] == 0x2C;
        if (!atImage && data[start] != 0xF9) return "slice starts neither at an image nor at its extension";

        const std::span<const std::byte> s = reader.FrameStream(i);
        const size_t introducer = atImage ? 0 : 1;
        if (s.size() != core + introducer + (end - start) + 1) return "stream length";
        if (std::memcmp(s.data(), data, core) != 0) return "stream header differs from the file";
        if (introducer && static_cast<uint8_t>(s[core]) != 0x21) return "joining byte is not an introducer";
        if (std::memcmp(s.data() + core + introducer, data + start, end - start) != 0)
            return "stream slice differs from the file";
        if (static_cast<uint8_t>(s.back()) != 0x3B) return "stream without trailer";
    }
    return {};
}

// The control's frame editing on what the reader loaded: frame 1 goes (so that a frame that
// may start differently comes first), another frame moves by amounts from the input.
inline std::string EditFrames(const uint8_t* data, size_t size) {
    test::GifControlWorld world;
    if (!world.load(std::vector<unsigned char>(data, data + size))) return "the control refused a loadable file";
    GifControl& control = world.control;
    const int32_t count = control.gifFrameCount();
    bool resized = false;
    // A removal whose bounding box overflows still removes the frame; only the answer differs.
    static_cast<void>(control.RemoveFrame(1, resized));
    if (control.gifFrameCount() != (count > 1 ? count - 1 : 1)) return "frame count after removing frame 1";
    if (std::string fault = CheckFrameStreams(control.reader(), data, size); !fault.empty()) return fault + " after a removal";

    const int32_t index = static_cast<int32_t>(data[size / 3] % (control.gifFrameCount() + 1)) + 1;
    const int32_t x = static_cast<int32_t>(data[size / 4] * 257) - 32768;
    const int32_t y = static_cast<int32_t>(data[size / 5] * 129) - 64;
    if (control.MoveFrame(index, x, y, resized)) {
        for (int32_t i = 1; i <= control.gifFrameCount(); ++i) {
            const GifFrame& f = *control.Frame(i);
            if (f.FrameLeft() + f.FrameWidth() > control.gifLogicalWindowCx() ||
                f.FrameTop() + f.FrameHeight() > control.gifLogicalWindowCy())
                return "logical window misses a moved frame";
        }
    }
    if (std::string fault = CheckFrameStreams(control.reader(), data, size); !fault.empty()) return fault + " after a move";
    return {};
}

// An empty answer means every check held; otherwise it names the first one that did not.
inline std::string GifReaderOneInput(const uint8_t* data, size_t size) {
    test::MemoryByteSource files;
    std::vector<unsigned char> bytes(data, data + size);
    files.add("in.gif", bytes);
    GifReader reader(files);
    if (!reader.LoadGIF("in.gif")) {
        if (reader.isLoaded() || reader.gifFrameCount() != 0 || files.openFiles != 0) return "failed load left state";
        return {};
    }

    const int32_t count = reader.gifFrameCount();
    if (count < 1) return "loaded without frames";
    if (reader.Frame(0) || reader.Frame(count + 1)) return "frame outside 1..count";
    if (reader.gifMaxLoops() < -1 || (count > 1 && reader.gifMaxLoops() < 0)) return "loop count";
    for (int32_t i = 1; i <= count; ++i) {
        const GifFrame& f = *reader.Frame(i);
        if (f.FrameWidth() > reader.gifLogicalWindowCx() || f.FrameHeight() > reader.gifLogicalWindowCy())
            return "logical screen smaller than a frame";
    }
    if (std::string fault = CheckFrameStreams(reader, data, size); !fault.empty()) return fault;
    if (std::string fault = EditFrames(data, size); !fault.empty()) return fault;

    // Host-side calls on what was loaded must not misbehave either.
    GifFrame& first = *reader.Frame(1);
    first.setFrameTransparentColor(static_cast<int32_t>(data[size / 2]));
    first.setForceTransparency(false);
    first.ResetFrameAttributes(63);
    for (int32_t attr : {-1, -2, -4, -8, -16}) first.ResetFrameAttributes(attr);
    int32_t index = data[size - 1];
    reader.ColorFromTable(14, index, data[10] & 7);
    static_cast<void>(reader.gifAnimationTime());
    static_cast<void>(reader.gifTransparencyState());

    // A load that fails must leave this one as it was.
    bytes[0] = 0;  // no longer a GIF signature
    files.add("bad.gif", bytes);
    if (reader.LoadGIF("bad.gif")) return "a file without a GIF signature loaded";
    if (reader.gifFrameCount() != count || reader.gifFileName() != "in.gif") return "failed load changed the GIF";

    reader.UnloadGIF();
    if (reader.isLoaded() || !reader.FrameStream(1).empty() || files.openFiles != 0) return "unload left state";
    return {};
}

}  // namespace lumvex::fuzz
