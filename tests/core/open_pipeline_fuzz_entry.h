#pragma once
// The open pipeline's decisions driven by arbitrary bytes over in-memory ports: opens of
// files and folders, next, previous, go-to, reload, files deleted, replaced and added
// while browsing, the browse mode switched, and opens nested inside an open's pending
// events. After every step the list, the cache and what is shown must agree. Shared by the
// fuzz target and the test that replays its saved corpus.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "../hostile/hostile_files.h"
#include "core/browse/image_list.h"
#include "core/image/image_header.h"
#include "fakes/viewer_world.h"

namespace lumvex::fuzz {

namespace detail {

constexpr uint64_t kMemory = uint64_t{4} << 30;

struct PipelineWorld : test::ViewerWorld {
    PipelineWorld() {
        view.client = {784, 491};
        app.Initialize({15, 15});
        app.Load("");
        loader.memory = kMemory;
    }
};

// Eight names in two folders; what a name holds is chosen by the input.
inline std::string PathOf(unsigned i) {
    static const char* const names[] = {"C:\\a\\1.png", "C:\\a\\2.jpg", "C:\\a\\3.gif", "C:\\a\\4.bmp",
                                        "C:\\a\\5.png", "C:\\b\\6.png", "C:\\b\\7.tif", "C:\\b\\x.dat"};
    return names[i % 8];
}

// 0: a picture the decoder reads, 1: one it cannot, 2: a header claiming too much, 3: a
// file of another format (a zip, cut at `size`) that the picture loader would take.
inline void Put(PipelineWorld& w, const std::string& path, unsigned what, unsigned size) {
    const uint32_t side = 1 + size % 4000;
    const hostile::Bytes zip = hostile::Zip();
    const hostile::Bytes bytes = what % 4 == 2   ? hostile::Png(65535, 65535)
                                 : what % 4 == 3 ? zip.substr(0, 1 + size % zip.size())
                                                 : hostile::Png(side, side);
    w.fs.addFile(path, bytes);
    if (what % 4 == 0) w.loader.acceptGdiPlus(path, test::MakePicture(int32_t(side), int32_t(side)));
    else w.loader.gdiPlus.erase(FoldCase(path));
    if (what % 4 == 3) w.loader.acceptPictureLoader(path);
}

// `local`: the last step ended in a cache step, so only the current entry and its
// neighbours may hold pictures. `calls`, `loaderCalls`: decodes made before this step.
inline std::string Check(PipelineWorld& w, bool local, size_t calls, size_t loaderCalls) {
    const ViewerState& st = w.st;
    int cached = 0;
    for (size_t i = 0; i < st.ImageList.size(); ++i) {
        if (!st.ImageList[i].CachedPicture) continue;
        ++cached;
        if (local && std::abs(static_cast<int64_t>(i) - st.CurrentIndex) > 1)
            return "a picture cached away from the current entry";
    }
    if (cached > 3) return "more than three cached pictures";
    if (st.ImageShown) {
        if (!st.CurrentPicture) return "shown without a picture";
        if (st.CurrentIndex < 0 || st.CurrentIndex >= static_cast<int32_t>(st.ImageList.size())) return "shown outside the list";
        if (!PathEquals(st.ImageList[static_cast<size_t>(st.CurrentIndex)].Path, st.CurrentFile))
            return "the current entry is not the current file";
        if (w.view.panels[5].rfind("载入于", 0) != 0) return "shown without its load time";
        if (w.view.title != "Lumvex - " + st.CurrentFile.substr(st.CurrentFile.rfind('\\') + 1))
            return "the title names another file";
    }
    for (size_t k = calls; k < w.loader.gdiPlusCalls.size(); ++k)
        if (w.fs.bytesOf(w.loader.gdiPlusCalls[k]) == hostile::Png(65535, 65535))
            return "an oversized picture reached the decoder";
    for (size_t k = loaderCalls; k < w.loader.pictureLoaderCalls.size(); ++k)
        if (const hostile::Bytes bytes = w.fs.bytesOf(w.loader.pictureLoaderCalls[k]);
            !PictureLoaderMayRead(std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size())))
            return "the picture loader was handed a file not of its formats";
    return {};
}

}  // namespace detail

// An empty answer means every check held; otherwise it names the first one that did not.
inline std::string OpenPipelineOneInput(const uint8_t* data, size_t size) {
    using namespace detail;
    PipelineWorld w;
    size_t i = 0;
    auto next = [&]() -> unsigned { return i < size ? data[i++] : 0; };
    for (unsigned k = 0; k < 8; ++k) Put(w, PathOf(k), next(), next());
    Browsing& b = w.browsing();
    int steps = 0;
    // A random slideshow step skips the cache step: pictures may stay cached away from
    // the current entry until the next open of a file that runs it.
    bool local = true;
    while (i < size && steps++ < 64) {
        const unsigned op = next(), arg = next();
        const size_t calls = w.loader.gdiPlusCalls.size(), loaderCalls = w.loader.pictureLoaderCalls.size();
        const uint64_t generation = w.st.OpenGeneration;
        switch (op % 11) {
            case 0:  // the flags as the callers pass them
                switch (arg & 24) {
                    case 0: b.ShellOpenImage({.path = PathOf(arg)}); break;       // open, go-to
                    case 8: b.ShellOpenImage({.path = PathOf(arg), .RestartLoad = true}); break;        // reload
                    case 16: b.ShellOpenImage({.path = PathOf(arg), .NoCache = true}); break;       // random slideshow
                    default:                                                                  // a step in the list
                        if (!w.st.ImageList.empty())
                            b.ShellOpenImage({.path = w.st.ImageList[arg % w.st.ImageList.size()].Path, .bChangeOpen = true});
                }
                break;
            case 1: b.ChangeImage(true); break;
            case 2: b.ChangeImage(false); break;
            case 3: b.GoToImage(static_cast<int32_t>(arg % 10) - 1); break;
            case 4: b.Reload(); break;
            case 5:  // deleted while browsing
                w.fs.removeFile(PathOf(arg));
                w.loader.gdiPlus.erase(FoldCase(PathOf(arg)));
                break;
            case 6: Put(w, PathOf(arg), arg >> 3, next()); break;  // added or replaced
            case 7: w.app.settings().Browse = arg & 1; break;
            case 8: {  // an open arriving while the next open lets events run
                const std::string inner = PathOf(arg);
                w.view.onPendingEvents = [&w, inner] { w.browsing().ShellOpenImage({.path = inner}); };
                break;
            }
            case 9: b.ShellOpenImage({.path = arg & 1 ? "C:\\b" : "C:\\a"}); break;
            case 10: b.OpenDroppedFile(PathOf(arg)); break;
        }
        // The neighbour decodes of the step finish and are adopted, as the window does when
        // the worker wakes it; the next step's changes to files then race with no decode.
        // Twice: an open that waited for a decode ends in the first, and its own cache
        // step's decodes end in the second.
        w.settle();
        w.settle();
        const bool opened = w.st.OpenGeneration != generation;
        if (op % 11 == 0 && (arg & 24) == 16) local = false;
        else if (opened && op % 11 != 9) local = true;
        if (std::string fault = Check(w, local, calls, loaderCalls); !fault.empty())
            return fault + " after step " + std::to_string(steps) + " (op " + std::to_string(op % 11) + ")";
    }
    return {};
}

}  // namespace lumvex::fuzz
