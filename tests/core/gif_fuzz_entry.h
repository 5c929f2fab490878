#pragma once
// One run of the GIF reader over arbitrary bytes: load, then build every frame's stream
// and check what must hold of any successful load. Shared by the fuzz target and by the
// test that replays the saved fuzz corpus.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/gif/gif_reader.h"
#include "fakes/memory_byte_source.h"

namespace lumvex::fuzz {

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
    const auto headerLen = static_cast<size_t>(reader.gifHeaderLen());
    if (count < 1) return "loaded without frames";
    if (headerLen < 13 || headerLen >= size) return "header length outside the file";
    if (reader.Frame(0) || reader.Frame(count + 1)) return "frame outside 1..count";
    if (reader.gifMaxLoops() < -1 || (count > 1 && reader.gifMaxLoops() < 0)) return "loop count";

    // A header that stops at the first image separator gets the introducer that later
    // frames' slices (which start at their extension's label) need.
    const bool headerStopsAtImage = data[headerLen] == 0x2C;
    for (int32_t i = 1; i <= count; ++i) {
        const GifFrame& f = *reader.Frame(i);
        const auto start = static_cast<size_t>(f.FrameDataStart());
        const auto end = static_cast<size_t>(f.FrameDataEnd());
        if (f.FrameDataStart() < 13 || end <= start || end > size) return "frame range outside the file";
        if (f.FrameWidth() > reader.gifLogicalWindowCx() || f.FrameHeight() > reader.gifLogicalWindowCy())
            return "logical screen smaller than a frame";

        const std::span<const std::byte> s = reader.FrameStream(i);
        const size_t introducer = headerStopsAtImage && i > 1 ? 1 : 0;
        if (s.size() != headerLen + introducer + (end - start) + 1) return "stream length";
        if (std::memcmp(s.data(), data, headerLen) != 0) return "stream header differs from the file";
        if (introducer && static_cast<uint8_t>(s[headerLen]) != 0x21) return "joining byte is not an introducer";
        if (std::memcmp(s.data() + headerLen + introducer, data + start, end - start) != 0)
            return "stream slice differs from the file";
        if (static_cast<uint8_t>(s.back()) != 0x3B) return "stream without trailer";
    }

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
