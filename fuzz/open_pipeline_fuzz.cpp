// libFuzzer target: the open pipeline's decisions (lists, cache, nested opens) over
// in-memory ports, driven by arbitrary bytes.
#include <cstdio>

#include "open_pipeline_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = lumvex::fuzz::OpenPipelineOneInput(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "open pipeline check failed: %s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
