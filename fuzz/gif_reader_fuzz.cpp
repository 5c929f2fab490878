// libFuzzer target: the GIF reader, the one-frame stream builder and frame editing on
// arbitrary bytes.
#include <cstdio>

#include "gif_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = lumvex::fuzz::GifReaderOneInput(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "GIF reader check failed: %s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
