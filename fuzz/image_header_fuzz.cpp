// libFuzzer target: the kind detector and the header reader on arbitrary bytes.
#include <cstdio>

#include "image_header_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = lumvex::fuzz::ImageHeaderOneInput(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "image header check failed: %s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
