// Measures the GIF window under the real system decoder: the per-frame cost of a tick
// (one-frame stream build + decode + dispose + compose) for two large animations, the GDI
// objects a long run leaves behind, and how closely real playing keeps to the GIF's own
// time over about ten seconds. Prints figures; asserts nothing.
//     gif_play_bench [seconds of playing per GIF, default 10]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "win32/gif_window.h"
#include "win32/text_conv.h"

using namespace lumvex;
using namespace lumvex::win;

namespace {

// ---- A small GIF writer: 256 colours, codes kept at 9 bits by clearing the table early.

class BitWriter {
public:
    // ORs the code in above the n_ bits still pending and writes out each full byte, lowest bits
    // first as GIF LZW packs them; 64 bits hold at most 12 new bits plus 7 pending.
    void put(unsigned code, unsigned bits) {
        acc_ |= uint64_t(code) << n_;
        n_ += bits;
        while (n_ >= 8) {
            out.push_back(uint8_t(acc_));
            acc_ >>= 8;
            n_ -= 8;
        }
    }
    // Pads the last partial byte with zero bits and resets the state, so later codes start on a
    // byte boundary.
    void flush() {
        if (n_) out.push_back(uint8_t(acc_));
        acc_ = 0;
        n_ = 0;
    }
    std::vector<uint8_t> out;

private:
    uint64_t acc_ = 0;
    unsigned n_ = 0;
};

// Writes a 16-bit field little-endian, the byte order of every GIF size and offset.
void PutU16(std::vector<uint8_t>& o, unsigned v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}

// disposal goes into bits 2 to 4 of the control extension; delayMs is truncated to hundredths when
// written.
struct FrameSpec {
    int left, top, width, height;
    int disposal;
    int delayMs;
    int transparent;  // -1: none
};

std::vector<uint8_t> MakeGif(int w, int h, const std::vector<FrameSpec>& frames) {
    std::vector<uint8_t> g = {'G', 'I', 'F', '8', '9', 'a'};
    PutU16(g, unsigned(w));
    PutU16(g, unsigned(h));
    // Packed screen field: global table present, and size bits 7 give 2^(7+1) = 256 entries; the
    // next two bytes are background index and aspect ratio.
    g.push_back(0xF7);  // global table of 256
    g.push_back(0);
    g.push_back(0);
    for (int i = 0; i < 256; ++i) {
        g.push_back(uint8_t(i * 7));
        g.push_back(uint8_t(255 - i));
        g.push_back(uint8_t(i * 13 + 40));
    }
    // NETSCAPE2.0 application extension with loop count 0, which players treat as looping forever.
    const uint8_t loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0, 0, 0};
    g.insert(g.end(), std::begin(loop), std::end(loop));
    // One seed runs across all frames, so the noise differs per frame but the whole file is the
    // same on every call.
    uint32_t seed = 12345;
    for (size_t f = 0; f < frames.size(); ++f) {
        const FrameSpec& s = frames[f];
        g.insert(g.end(), {0x21, 0xF9, 0x04});
        // Bit 0 is the transparency flag; delay 100 ms is written as 10.
        g.push_back(uint8_t((s.disposal << 2) | (s.transparent >= 0 ? 1 : 0)));
        PutU16(g, unsigned(s.delayMs / 10));
        g.push_back(uint8_t(s.transparent >= 0 ? s.transparent : 0));
        g.push_back(0);
        g.push_back(0x2C);
        PutU16(g, unsigned(s.left));
        PutU16(g, unsigned(s.top));
        PutU16(g, unsigned(s.width));
        PutU16(g, unsigned(s.height));
        // No local colour table, so frames use the global one.
        g.push_back(0);
        g.push_back(8);  // minimum code size
        // LZW with the usual growing code table; the picture is banded like drawn
        // animations, so it compresses as real GIFs do.
        BitWriter bw;
        // Entry prefix*256+c holds the code for string prefix followed by c; 0 means empty, which
        // works because assigned codes start at 258.
        std::vector<uint16_t> table(4096 * 256, 0);
        // 256 is the clear code and 257 the end code, so the first free code is 258 and codes
        // begin 9 bits wide.
        unsigned next = 258, size = 9;
        bw.put(256, size);
        int prefix = -1;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                // Linear congruential step; about one pixel in 64 gets a random colour from bits 8
                // to 15, breaking the bands.
                seed = seed * 1103515245u + 12345u;
                // Bands of 16 columns and 12 rows give colours 0 to 63, shifted 5 pixels per frame
                // so each frame differs.
                unsigned c = unsigned(((x + int(f) * 5) / 16 + y / 12) & 0x3F);
                if ((seed >> 16) % 64 == 0) c = (seed >> 8) & 0xFF;
                if (prefix < 0) {
                    prefix = int(c);
                    continue;
                }
                uint16_t& slot = table[size_t(prefix) * 256 + c];
                if (slot) {
                    prefix = slot;
                    continue;
                }
                bw.put(unsigned(prefix), size);
                // Example: giving out code 511 makes next 512, not above 2^9, so width stays 9;
                // giving out 512 makes next 513 and width becomes 10.
                if (next < 4096) {
                    slot = uint16_t(next++);
                    // The decoder adds its entry one code later, so it widens one code later.
                    if (next > (1u << size) && size < 12) ++size;
                } else {
                    // Table full at 4096: a clear code at the current width, then the table and
                    // width restart as for a new stream.
                    bw.put(256, size);
                    std::fill(table.begin(), table.end(), uint16_t(0));
                    next = 258;
                    size = 9;
                }
                prefix = int(c);
            }
        // The last pending string still needs its code before the end code.
        if (prefix >= 0) bw.put(unsigned(prefix), size);
        bw.put(257, size);
        bw.flush();
        // Splits the stream into sub-blocks of at most 255 bytes, each led by its length: 600
        // bytes become 255, 255 and 90.
        for (size_t i = 0; i < bw.out.size(); i += 255) {
            const size_t n = std::min<size_t>(255, bw.out.size() - i);
            g.push_back(uint8_t(n));
            g.insert(g.end(), bw.out.begin() + long(i), bw.out.begin() + long(i + n));
        }
        g.push_back(0);
    }
    // Trailer byte ending the file.
    g.push_back(0x3B);
    return g;
}

// Full frames alternating with partial, transparent, offset ones; every disposal used.
std::vector<FrameSpec> Frames(int w, int h, int count, int delayMs) {
    // Odd frames are half size, offset by i%7 and i%5, transparent index i%256, and disposal
    // cycling 2, 1, 3 for i = 1, 3, 5.
    std::vector<FrameSpec> out;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0)
            out.push_back({0, 0, w, h, 1, delayMs, -1});
        else
            out.push_back({w / 8 + i % 7, h / 6 + i % 5, w / 2, h / 2, 1 + i % 3, delayMs, i % 256});
    }
    return out;
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    wchar_t dir[MAX_PATH];
    // The temp path ends with a separator, so the name is appended directly.
    GetTempPathW(MAX_PATH, dir);
    const std::string path = Utf8(dir) + name;
    Win32TempFiles files;
    files.writeFile(path, std::as_bytes(std::span(bytes)));
    return path;
}

double Now() {
    // One clock shared by all calls, so every timestamp shares an origin.
    static Win32Clock clock;
    return clock.nowMs();
}

struct Stats {
    double mean = 0, median = 0, max = 0;
};

// Takes a copy to sort; for an even count the median is the upper middle, so four values give
// index 2. Empty input gives all zeros.
Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    for (double x : v) s.mean += x;
    s.mean /= double(v.size());
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.max = v.back();
    return s;
}

// Counts every frame drawn and stamps each time frame 1 appears; consecutive stamps are the length
// of one whole pass.
class PassTimer : public GifAnimationEvents {
public:
    void AnimationProgress(int32_t frame) override {
        ++frames;
        if (frame == 1) starts.push_back(Now());
    }
    std::vector<double> starts;
    int frames = 0;
};

// WS_CLIPCHILDREN keeps the parent's painting off the GIF child; SW_SHOWNA shows it without taking
// focus.
HWND MakeParent(int w, int h) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GifPlayBenchParent";
    RegisterClassW(&wc);
    HWND p = CreateWindowExW(0, wc.lpszClassName, L"gif bench", WS_POPUP | WS_CLIPCHILDREN, 0, 0, w, h, nullptr,
                             nullptr, wc.hInstance, nullptr);
    ShowWindow(p, SW_SHOWNA);
    return p;
}

// Dispatches messages until the deadline so timers fire; with no handles the wait ends on input or
// timeout, and the +1 keeps a sub-millisecond remainder from becoming a zero wait that spins.
void Pump(double untilMs) {
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        const double left = untilMs - Now();
        if (left <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(left) + 1, QS_ALLINPUT);
    }
}

// Two phases, each with its own GifWindow destroyed at the end of its block, so the timed playing
// starts with none of the hand-driven window's state.
void Run(const char* label, int w, int h, int count, int delayMs, double playSeconds) {
    const std::string path = WriteTemp(std::string("lumvex-bench-") + label + ".gif", MakeGif(w, h, Frames(w, h, count, delayMs)));
    HWND parent = MakeParent(std::min(w, 1200), std::min(h, 1000));
    std::printf("%s: %dx%d, %d frames, %d ms each\n", label, w, h, count, delayMs);
    {
        WIN32_FILE_ATTRIBUTE_DATA a{};
        if (GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &a))
            std::printf("  file: %.1f MB\n", double(a.nFileSizeLow) / 1e6);
    }

    // Per-frame work, ticks driven by hand: nothing waits on the timer.
    {
        GifWindow gif;
        gif.CreateIn(parent, 1);
        gif.setVisible(true);
        gif.control().setBackColor(0xFFFFFF);
        double t0 = Now();
        if (!gif.LoadGIF(path)) {
            std::printf("  load failed\n");
            DestroyWindow(parent);
            return;
        }
        std::printf("  load (parse + lay out + first frame): %.1f ms\n", Now() - t0);

        std::vector<double> decode;
        // Each decoded picture is dropped at the end of its iteration, so only build and decode
        // time is counted.
        for (int i = 1; i <= count; ++i) {
            t0 = Now();
            PicturePtr p = gif.control().FrameImage(i);
            decode.push_back(Now() - t0);
        }
        gif.setAnimate(true);
        std::vector<double> tick;
        DWORD gdiAfterPass1 = 0;
        // Three passes with the GDI count after the first and third: growth between them shows
        // objects a pass leaves behind.
        for (int pass = 0; pass < 3; ++pass) {
            for (int i = 1; i <= count; ++i) {
                t0 = Now();
                gif.control().Tick();
                tick.push_back(Now() - t0);
            }
            // GetGuiResources returns 0 on failure, which the printout below reads as not
            // reported.
            if (pass == 0) gdiAfterPass1 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        }
        const DWORD gdiAfterPass3 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        gif.setAnimate(false);
        const Stats d = Summarise(decode), t = Summarise(tick);
        std::printf("  stream build + decode per frame: mean %.2f, median %.2f, max %.2f ms\n", d.mean, d.median, d.max);
        std::printf("  whole tick (dispose + build + decode + compose) per frame: mean %.2f, median %.2f, max %.2f ms\n",
                    t.mean, t.median, t.max);
        // The means are subtracted because the samples are not paired frame by frame.
        std::printf("  compose share (tick - decode, means): %.2f ms\n", t.mean - d.mean);
        if (gdiAfterPass1 == 0)
            std::printf("  GDI objects: not reported by this system\n");
        else
            std::printf("  GDI objects after pass 1: %lu, after pass 3: %lu\n", gdiAfterPass1, gdiAfterPass3);
    }

    // Real playing against the timer.
    {
        GifWindow gif;
        gif.CreateIn(parent, 2);
        gif.setVisible(true);
        gif.control().setBackColor(0xFFFFFF);
        gif.LoadGIF(path);
        PassTimer passes;
        // Events are set before animation starts so the first pass's start is recorded.
        gif.control().setEvents(&passes);
        const double start = Now();
        gif.setAnimate(true);
        Pump(start + playSeconds * 1000);
        // Finish the pass in progress so that every started pass is measured.
        const size_t begun = passes.starts.size();
        // Deadline now: only dispatches messages already queued.
        Pump(Now() + 0);
        while (passes.starts.size() == begun && Now() - start < playSeconds * 3000) Pump(Now() + 5);
        gif.setAnimate(false);
        // Example: if one pass should take 5000 ms and took 5100, the error printed is +2.0 %.
        const double expected = gif.control().gifAnimationTime();
        std::printf("  played %.1f s, %d frames drawn; gifAnimationTime %.0f ms\n", (Now() - start) / 1000,
                    passes.frames, expected);
        for (size_t i = 1; i < passes.starts.size(); ++i) {
            const double actual = passes.starts[i] - passes.starts[i - 1];
            std::printf("  pass %zu: %.0f ms, error %+.1f %%\n", i, actual, 100.0 * (actual - expected) / expected);
        }
        // Delay from starting the animation to the first drawing of frame 1.
        if (!passes.starts.empty())
            std::printf("  first frame %.1f ms after Animate\n", passes.starts.front() - start);
    }
    // Destroying the parent also destroys any child windows it still has.
    DestroyWindow(parent);
    Win32TempFiles().deleteFile(path);
}

}  // namespace

int main(int argc, char** argv) {
    // Unbuffered so each line appears as soon as it is printed.
    setvbuf(stdout, nullptr, _IONBF, 0);
    // A non-numeric argument gives 0 from atof, so no playing time.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    // 50 frames of 100 ms, then 200 frames of 50 ms.
    Run("1000x1000x50", 1000, 1000, 50, 100, seconds);
    Run("500x500x200", 500, 500, 200, 50, seconds);
    return 0;
}
