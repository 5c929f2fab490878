#pragma once
// The decoding engine: a DLL beside the program, loaded on first use and optional. When it is
// missing, cannot load or cannot start, every decode here gives nothing and the viewer
// decodes with GDI+ as it always did.
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>

#include "platform/picture_loader.h"

namespace lumvex::win {

class DecodingEngine {
public:
    // The engine at `dllPath`, a full path: nothing else is searched.
    explicit DecodingEngine(std::wstring dllPath);
    DecodingEngine(const DecodingEngine&) = delete;
    DecodingEngine& operator=(const DecodingEngine&) = delete;

    // The engine in the program's own folder, as the viewer uses it.
    static DecodingEngine& BesideProgram();

    // Loads and starts the engine on the first call; false when it cannot be had.
    bool available();
    // A top-down 32-bit bitmap of premultiplied BGRA pixels in the display's colours, turned
    // by `quarterTurns` clockwise quarter turns and then mirrored when `mirror` asks; null on
    // any failure. `target` 0 x 0 is the full resolution; otherwise the file is decoded
    // shrunk, where its format can, to the smallest size that still covers it (scalable
    // drawings are rendered at it). `imageSize`, when given, gets the whole image's size as
    // turned, whatever size was decoded. Any thread, several at once.
    HBITMAP decode(const std::string& path, int quarterTurns, bool mirror, DecodeSize target = {},
                   PixelSize* imageSize = nullptr);
    // Where decodeInto writes: the picture's pixels, and the smaller copy for fitted drawings
    // when `reduction` is 2 or more (each side divided by it, whole blocks only, rows
    // top-down), or null for none.
    struct Output {
        void* pixels = nullptr;
        void* reduced = nullptr;
        int reduction = 1;
    };
    // The same pixels, written as they are decoded into memory that `allocate` gives once the
    // turned size is known: width x height x 4 bytes, rows bottom-up; no pixels from it ends
    // the decode. False on any failure (the memory's contents are then undefined).
    using Allocate = std::function<Output(int width, int height)>;
    bool decodeInto(const std::string& path, int quarterTurns, bool mirror, DecodeSize target, const Allocate& allocate,
                    PixelSize* imageSize = nullptr);

    // The colour profile pictures are converted to: the display's, or empty for sRGB.
    std::wstring displayProfile();

private:
    bool start();
    std::wstring dllPath_;
    std::once_flag once_;
    bool ready_ = false;
    std::wstring displayProfile_;
};

// Releases the engine's threads and memory if it was started. Only once every decode has
// ended (the decode worker stopped): the engine cannot be used afterwards in this process.
void ShutdownDecodingEngine();

// Holds the engine for the lifetime of the program: declared before everything that decodes,
// it shuts the engine down after all of it is gone.
struct DecodingEngineSession {
    DecodingEngineSession() = default;
    DecodingEngineSession(const DecodingEngineSession&) = delete;
    DecodingEngineSession& operator=(const DecodingEngineSession&) = delete;
    ~DecodingEngineSession() { ShutdownDecodingEngine(); }
};

}  // namespace lumvex::win
