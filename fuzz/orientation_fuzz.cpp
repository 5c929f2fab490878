// libFuzzer target: the orientation reader of JPEG Exif blocks and TIFF directories on
// arbitrary bytes; it must answer 1 to 8 and never read out of bounds.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/browse/orientation.h"
#include "fakes/memory_byte_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumvex::test::MemoryByteSource src;
    src.add("f", std::string_view(reinterpret_cast<const char*>(data), size));
    auto file = src.open("f");
    const int32_t v = lumvex::ReadOrientation(*file);
    if (v < 1 || v > 8) {
        std::fprintf(stderr, "orientation out of range: %d\n", v);
        __builtin_trap();
    }
    return 0;
}
