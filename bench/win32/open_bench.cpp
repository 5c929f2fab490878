// Opening and browsing large pictures, measured from outside the real lumvex.exe as a user
// meets it, against the same machine's bare GDI+ decode of the same files. The viewer
// reports its own paint times and decodes in flight through its statistics message; this
// program only reads them. Prints "key value" lines for scripts/bench to lay out; asserts
// nothing.
//     open_bench VIEWER.exe JPEG PNG OTHER-FOLDER-PICTURE REPEATS [MANY-FOLDER ONE-FOLDER]
// JPEG is the first of the camera pictures of one folder (at least five are stepped
// through); PNG lies alone in its folder; OTHER-FOLDER-PICTURE is a small picture elsewhere.
// MANY-FOLDER holds thousands of small pictures, ONE-FOLDER one of them: each is opened as
// a folder, from the command line.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "driver/command_ids.h"
#include "driver/driver.h"
#include "win32/stats_channel.h"

using namespace lumvex;
using namespace lumvex::e2e;
using lumvex::win::StatsQuery;

namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
double Worst(const std::vector<double>& v) { return v.empty() ? -1 : *std::max_element(v.begin(), v.end()); }

// GDI+ alone: the file decoded to a bitmap handle, as the fastest a GDI+ viewer could be.
double BareGdiPlusMs(const std::wstring& path, int* w, int* h) {
    using namespace Gdiplus;
    const double start = NowMs();
    GpImage* image = nullptr;
    HBITMAP bitmap = nullptr;
    if (DllExports::GdipLoadImageFromFile(path.c_str(), &image) != Ok) return -1;
    UINT iw = 0, ih = 0;
    DllExports::GdipGetImageWidth(image, &iw);
    DllExports::GdipGetImageHeight(image, &ih);
    DllExports::GdipCreateHBITMAPFromBitmap(reinterpret_cast<GpBitmap*>(image), &bitmap, 0);
    DllExports::GdipDisposeImage(image);
    const double ms = NowMs() - start;
    if (!bitmap) return -1;
    DeleteObject(bitmap);
    *w = int(iw);
    *h = int(ih);
    return ms;
}

struct Probe {
    HWND main;
    HANDLE process;
    // -1 when the window did not answer within the time.
    LRESULT ask(StatsQuery q) const {
        DWORD_PTR r = 0;
        if (!SendMessageTimeoutW(main, win::StatsMessage(), WPARAM(q), 0, SMTO_NORMAL, 20000, &r)) return -1;
        return LRESULT(r);
    }
    double ms(StatsQuery q) const {
        const LRESULT us = ask(q);
        return us < 0 ? -1 : double(us) / 1000.0;
    }
    // Private memory in use (resident anonymous pages under Wine), bytes.
    double memory() const {
        PROCESS_MEMORY_COUNTERS_EX pmc{};
        pmc.cb = sizeof pmc;
        if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc)) return 0;
        return double(pmc.PagefileUsage);
    }
    // How long a message waits for the user-interface thread right now, ms.
    double answerMs() const {
        const double start = NowMs();
        DWORD_PTR r = 0;
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &r);
        return NowMs() - start;
    }
    // Until the open after `opensBefore` has drawn its final picture and its neighbour
    // decodes (`decodesAfter` counts them in all) have ended; the longest unanswered
    // stretch and the highest memory meanwhile. No decode in flight is not enough: the
    // open queues them only at its very end.
    bool settle(LRESULT opensBefore, LRESULT decodesAfter = 0, double* longest = nullptr, double* peak = nullptr) const {
        const double end = NowMs() + 60000;
        for (;;) {
            if (longest) *longest = std::max(*longest, answerMs());
            if (peak) *peak = std::max(*peak, memory());
            if (ask(StatsQuery::Opens) > opensBefore && ask(StatsQuery::FinalPaintUs) >= 0 &&
                ask(StatsQuery::DecodesCompleted) >= decodesAfter && ask(StatsQuery::DecodesInFlight) == 0)
                return true;
            if (NowMs() > end) return false;
            // A viewer that answers while it decodes would otherwise share its cores with
            // this loop and the messages it sends: only a measure of how long the viewer
            // leaves messages unanswered asks often.
            Sleep(longest ? 2 : 20);
        }
    }
};

// A viewer to measure. A start that fails says why and is tried once more: one lost start
// would otherwise cost a whole row.
Viewer Start(const Launch& how) {
    {
        Viewer v = StartViewer(how);
        const ::testing::AssertionResult started = v.Started();
        if (started) return v;
        std::fprintf(stderr, "open_bench: %s; starting again\n", started.message());
        v.Close(30000);
    }
    return StartViewer(how);
}

// `actualSize`: at 100 % instead, where the first picture is the whole image.
Launch FittedIn800x550(const std::wstring& open, bool actualSize = false) {
    Launch l;
    l.settings = {{"Set", "ZoomType", actualSize ? "0" : "1"}, {"Set", "AutoSize", "0"}, {"Wnd", "Left", "40"}, {"Wnd", "Top", "30"},
                  {"Wnd", "Width", "800"}, {"Wnd", "Height", "550"}, {"Wnd", "Max", "0"}, {"Set", "CheckAssoc", "0"}};
    l.open = open;
    return l;
}

void Out(const char* key, double v) { std::printf("%s %.3f\n", key, v); }

// LUMVEX_BENCH_ONLY=name,name... measures only those parts (bare, whole, jpeg, jpeg_whole,
// png, browse, burst, pair, folders, alone): one row again, when a figure is in doubt.
bool Wanted(const char* part) {
    wchar_t buf[512];
    const DWORD n = GetEnvironmentVariableW(L"LUMVEX_BENCH_ONLY", buf, DWORD(std::size(buf)));
    if (n == 0 || n >= std::size(buf)) return true;
    const std::wstring list = L"," + std::wstring(buf, n) + L",";
    std::wstring name = L",";
    for (const char* c = part; *c; ++c) name += wchar_t(*c);
    return list.find(name + L",") != std::wstring::npos;
}

// Opens of one file: start to first and to final paint, a fresh decode each time (reload),
// and apart the open the viewer started with.
// `neighbours`: the decodes the first open starts, waited for so that none runs beside a
// measured open. `actualSize`: the view at 100 %, which needs the whole image at once.
struct OpenTimes {
    bool started = false;
    std::vector<double> first, final;
    double cold = -1;
};
OpenTimes TimeOpens(const std::wstring& exe, const std::wstring& file, int repeats, int neighbours, bool actualSize) {
    OpenTimes t;
    Launch how = FittedIn800x550(file, actualSize);
    how.exe = exe;
    Viewer v = Start(how);
    if (!(t.started = v.Started())) return t;
    Probe p{v.Main(), nullptr};
    p.settle(0, neighbours);
    // The open the viewer started with: nothing of an earlier decode to build on.
    t.cold = p.ms(StatsQuery::FinalPaintUs);
    for (int i = 0; i < repeats; ++i) {
        const LRESULT opens = p.ask(StatsQuery::Opens);
        v.PostCommand(cmd::Reload);
        if (!p.settle(opens)) break;
        t.first.push_back(p.ms(StatsQuery::FirstPaintUs));
        t.final.push_back(p.ms(StatsQuery::FinalPaintUs));
    }
    v.Close(30000);
    return t;
}

void MeasureOpens(const char* name, const std::wstring& exe, const std::wstring& file, int repeats, int neighbours,
                  bool actualSize = false) {
    const OpenTimes t = TimeOpens(exe, file, repeats, neighbours, actualSize);
    if (!t.started) {
        std::printf("error %s: the viewer did not start\n", name);
        return;
    }
    std::printf("%s_first_ms %.3f\n%s_final_ms %.3f\n%s_cold_final_ms %.3f\n", name, Median(t.first), name,
                Median(t.final), name, t.cold);
}

// The viewers started from here decode in their own process (as with no helper to be had),
// or through the helper.
void DecodeInProcess(bool yes) { SetEnvironmentVariableW(L"LUMVEX_DECODE_HOST", yes ? L"0" : nullptr); }

// The same measure through the helper and in process, one right after the other, in the
// order helper, in process, in process, helper, `rounds` times: what the machine does
// meanwhile weighs on both alike. The samples of each way, together.
template <class Measure>
std::pair<std::vector<double>, std::vector<double>> BothWays(int rounds, Measure measure) {
    std::vector<double> helper, inProcess;
    for (int round = 0; round < rounds; ++round)
        for (const bool local : {false, true, true, false}) {
            DecodeInProcess(local);
            const std::vector<double> got = measure();
            std::vector<double>& into = local ? inProcess : helper;
            into.insert(into.end(), got.begin(), got.end());
        }
    DecodeInProcess(false);
    return {helper, inProcess};
}

// A file or folder opened from the command line: the viewer's own open of it (a folder's
// listing included) to the final drawing of its picture, and the whole process, from
// asking for it, to the same moment. Medians of `repeats` starts.
struct LaunchTimes {
    double openMs, wholeMs;
};
LaunchTimes MeasureLaunches(const std::wstring& exe, const std::wstring& open, int repeats) {
    std::vector<double> opens, whole;
    for (int i = 0; i < repeats; ++i) {
        Launch how = FittedIn800x550(open);
        how.exe = exe;
        const double start = NowMs();
        Viewer v = Start(how);
        if (!v.Started()) continue;
        Probe p{v.Main(), nullptr};
        if (WaitUntil([&] { return p.ask(StatsQuery::FinalPaintUs) >= 0; }, 60000, 1)) {
            whole.push_back(NowMs() - start);
            opens.push_back(p.ms(StatsQuery::FinalPaintUs));
        }
        v.Close(30000);
    }
    return {Median(opens), Median(whole)};
}

// The user outrunning the prefetch: "next" pressed 0.3 s after each picture appeared,
// `steps` times, so that it may reach a neighbour whose decode is still running. For each
// step, the longest a message waited for the user-interface thread, from the moment the
// previous picture appeared to the moment the next one did. Empty when the viewer did not
// start or a picture never appeared.
std::vector<double> MeasureBurst(const std::wstring& exe, const std::wstring& first, int steps) {
    std::vector<double> longest;
    Launch how = FittedIn800x550(first);
    how.exe = exe;
    Viewer v = Start(how);
    if (!v.Started()) return longest;
    Probe p{v.Main(), nullptr};
    if (!WaitUntil([&] { return p.ask(StatsQuery::FinalPaintUs) >= 0; }, 60000, 1)) return longest;
    for (int step = 0; step < steps; ++step) {
        double worst = 0;
        const double shown = NowMs();
        while (NowMs() - shown < 300) {
            worst = std::max(worst, p.answerMs());
            Sleep(5);
        }
        const LRESULT opens = p.ask(StatsQuery::Opens);
        v.PostCommand(cmd::Next);
        const double end = NowMs() + 60000;
        for (;;) {
            worst = std::max(worst, p.answerMs());
            if (p.ask(StatsQuery::Opens) > opens && p.ask(StatsQuery::FinalPaintUs) >= 0) break;
            if (NowMs() > end) {
                v.Close(30000);
                return {};
            }
            Sleep(2);
        }
        longest.push_back(worst);
    }
    v.Close(30000);
    return longest;
}

// Browsing the JPEG folder: four steps forward, three back, each to a neighbour decoded
// beforehand (a cache hit), while the next neighbour decodes. Each step waits for the
// neighbour decodes to end before the next key. The number of steps measured.
// `hitsOnly`: the cache hits' times alone, without probing the window meanwhile, returned
// rather than printed with the rest.
size_t MeasureBrowsing(const std::wstring& exe, const std::wstring& jpeg, const std::wstring& other, int jw, int jh,
                       std::vector<double>* hitsOnly = nullptr) {
    Launch how = FittedIn800x550(jpeg);
    how.exe = exe;
    Viewer v = Start(how);
    if (!v.Started()) return 0;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, v.Pid());
    Probe p{v.Main(), process};
    p.settle(0, 1);
    std::vector<double> stalls, hits, peaks;
    for (int step = 0; step < 7; ++step) {
        const double rest = p.memory();
        const LRESULT opens = p.ask(StatsQuery::Opens);
        // Every step decodes one new neighbour but the one onto the last picture.
        const LRESULT decodes = p.ask(StatsQuery::DecodesCompleted) + (step == 3 ? 0 : 1);
        v.PostCommand(step < 4 ? cmd::Next : cmd::Previous);
        double longest = 0, peak = rest;
        if (!(hitsOnly ? p.settle(opens, decodes) : p.settle(opens, decodes, &longest, &peak))) break;
        stalls.push_back(longest);
        hits.push_back(p.ms(StatsQuery::FinalPaintUs));
        peaks.push_back(peak - rest);
    }
    if (hitsOnly) {
        *hitsOnly = hits;
        CloseHandle(process);
        v.Close(30000);
        return hits.size();
    }
    // Three pictures are held now (entries 0..2); a small picture of another folder
    // releases them all.
    const double full = p.memory();
    const LRESULT opens = p.ask(StatsQuery::Opens);
    const double decoded = double(jw) * double(jh) * 4.0;
    POINT mid{100, 100};
    DropFiles(v.Main(), {other}, mid);
    p.settle(opens);
    const double released = p.memory();
    Out("next_stall_median_ms", Median(stalls));
    Out("next_stall_worst_ms", Worst(stalls));
    Out("hit_final_median_ms", Median(hits));
    Out("hit_final_worst_ms", Worst(hits));
    Out("mem_per_picture_ratio", (full - released) / 3.0 / decoded);
    Out("mem_peak_ratio", Worst(peaks) / decoded);
    Out("mem_rest_mb", full / 1048576.0);
    Out("mem_peak_mb", (full + Worst(peaks)) / 1048576.0);
    CloseHandle(process);
    v.Close(30000);
    return stalls.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: open_bench VIEWER.exe JPEG PNG OTHER-FOLDER-PICTURE REPEATS [MANY-FOLDER ONE-FOLDER [VIEWER-ALONE.exe]]\n");
        return 2;
    }
    const std::wstring exe = argv[1], jpeg = argv[2], png = argv[3], other = argv[4];
    const int repeats = std::max(1, _wtoi(argv[5]));

    // 1. The reference: GDI+ by itself, in this process.
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    int jw = 0, jh = 0, pw = 0, ph = 0;
    // Once untimed: loading the codecs is no part of a decode.
    BareGdiPlusMs(jpeg, &jw, &jh);
    BareGdiPlusMs(png, &pw, &ph);
    if (Wanted("bare")) {
        std::vector<double> bareJ, bareP;
        for (int i = 0; i < repeats; ++i) {
            bareJ.push_back(BareGdiPlusMs(jpeg, &jw, &jh));
            bareP.push_back(BareGdiPlusMs(png, &pw, &ph));
        }
        Out("bare_jpeg_ms", Median(bareJ));
        Out("bare_png_ms", Median(bareP));
    }
    Gdiplus::GdiplusShutdown(token);
    std::printf("jpeg_size %dx%d\npng_size %dx%d\n", jw, jh, pw, ph);
    std::fflush(stdout);

    // 2. Whole process: from asking for the process to the picture's final drawing.
    if (Wanted("whole")) Out("whole_jpeg_ms", MeasureLaunches(exe, jpeg, repeats).wholeMs);
    std::fflush(stdout);

    // 3. Opens with a fresh decode, JPEG and PNG.
    if (Wanted("jpeg")) MeasureOpens("jpeg", exe, jpeg, repeats, 1);
    // Open to the whole image on display: the view at 100 %.
    if (Wanted("jpeg_whole")) MeasureOpens("jpeg_whole", exe, jpeg, repeats, 1, true);
    if (Wanted("png")) MeasureOpens("png", exe, png, repeats, 0);
    std::fflush(stdout);

    // 4. Browsing the JPEG folder, a neighbour decoded before each step.
    const size_t steps = Wanted("browse") ? MeasureBrowsing(exe, jpeg, other, jw, jh) : 0;
    std::fflush(stdout);

    // 5. The same folder at a user's pace rather than the prefetch's.
    if (Wanted("burst")) {
        const std::vector<double> burst = MeasureBurst(exe, jpeg, 4);
        Out("burst_stall_median_ms", Median(burst));
        Out("burst_stall_worst_ms", Worst(burst));
        std::printf("burst_steps %zu\n", burst.size());
        std::fflush(stdout);
    }

    // 6. Through the decode helper against in process, side by side.
    if (Wanted("pair")) {
        // Twice round for a measuring run; once shows that it runs.
        const int rounds = repeats >= 3 ? 2 : 1;
        for (const auto& [name, file, neighbours] : {std::tuple{"jpeg", jpeg, 1}, std::tuple{"png", png, 0}}) {
            const auto [helper, local] = BothWays(rounds, [&] { return TimeOpens(exe, file, repeats, neighbours, false).first; });
            std::printf("pair_%s_first_ms %.3f\npair_inproc_%s_first_ms %.3f\n", name, Median(helper), name, Median(local));
        }
        const auto [helper, local] = BothWays(rounds, [&] {
            std::vector<double> hits;
            MeasureBrowsing(exe, jpeg, other, jw, jh, &hits);
            return hits;
        });
        Out("pair_hit_median_ms", Median(helper));
        Out("pair_inproc_hit_median_ms", Median(local));
        std::fflush(stdout);
    }
    // 7. A folder of thousands of pictures against a folder of one.
    if (argc >= 8 && Wanted("folders")) {
        for (const auto& [name, folder] : {std::pair{"many", argv[6]}, std::pair{"one", argv[7]}}) {
            const LaunchTimes t = MeasureLaunches(exe, folder, repeats);
            std::printf("folder_%s_open_ms %.3f\nfolder_%s_whole_ms %.3f\n", name, t.openMs, name, t.wholeMs);
        }
    }
    // 8. The viewer without its decoding engine (the program alone in a folder): GDI+ decodes.
    if (argc >= 9 && Wanted("alone")) {
        const std::wstring alone = argv[8];
        Out("alone_whole_jpeg_ms", MeasureLaunches(alone, jpeg, repeats).wholeMs);
        MeasureOpens("alone_jpeg", alone, jpeg, repeats, 1);
        MeasureOpens("alone_jpeg_whole", alone, jpeg, repeats, 1, true);
        std::fflush(stdout);
    }
    std::printf("steps %zu\n", steps);
    return 0;
}
