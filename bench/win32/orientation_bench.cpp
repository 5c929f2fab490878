// Measures what turning a photo upright costs where its bitmap is made: a 6000 x 4000
// JPEG loaded through the viewer's GDI+ path as stored and turned a quarter (orientation
// 6). Prints the best and median of a few loads each; asserts nothing.
//     orientation_bench [repeats, default 5]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/browse/load_policy.h"
#include "win32/picture_loader_win32.h"

using namespace lumvex;
using namespace lumvex::win;

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string path = LUMVEX_BENCH_PHOTO;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;  // a cross build run under Wine
    for (char& c : path)
        if (c == '/') c = '\\';
    Win32PictureLoader loader;
    Win32Clock clock;
    std::printf("%-28s %10s %10s %12s\n", "load of 6000x4000 JPEG", "best ms", "median ms", "size");
    for (const auto& [name, quarters] : {std::pair{"as stored (1)", 0}, std::pair{"turned a quarter (6)", 1}}) {
        std::vector<double> ms;
        int w = 0, h = 0;
        for (int i = 0; i < repeats; ++i) {
            const double start = clock.nowMs();
            PicturePtr p = loader.loadWithGdiPlus(path, quarters, false);
            ms.push_back(clock.nowMs() - start);
            if (!p) {
                std::printf("%s: no picture\n", name);
                return 1;
            }
            w = p->size().width;
            h = p->size().height;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-28s %10.0f %10.0f %6dx%-6d\n", name, ms.front(), ms[ms.size() / 2], w, h);
    }
    return 0;
}
