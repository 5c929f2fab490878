// Hostile and broken files opened through the real viewer: each shows the failure display
// or the picture its decoder recovers, under its own name, and browsing goes on.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "../hostile/hostile_files.h"
#include "driver/command_ids.h"
#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

std::wstring SamplesFolder() {
    std::wstring p = W(LUMVEX_SAMPLES_DIR);
    if (p.starts_with(L"/")) p = L"Z:" + p;  // a Unix build path, seen from Wine
    std::replace(p.begin(), p.end(), L'/', L'\\');
    return p;
}

// The largest the viewer's memory has been so far; 0 when the system cannot say.
size_t PeakMemory(DWORD pid) {
    HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!h) return 0;
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    const size_t peak = K32GetProcessMemoryInfo(h, &c, sizeof c) ? c.PeakWorkingSetSize : 0;
    CloseHandle(h);
    return peak;
}

// What a folder holds: every name with its size, attributes and last write time.
std::wstring Snapshot(const std::wstring& folder) {
    std::vector<std::wstring> lines;
    WIN32_FIND_DATAW fd{};
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return L"<unreadable>";
    do {
        lines.push_back(std::wstring(fd.cFileName) + L" " + std::to_wstring(fd.nFileSizeLow) + L" " +
                        std::to_wstring(fd.dwFileAttributes) + L" " + std::to_wstring(fd.ftLastWriteTime.dwLowDateTime) +
                        L"." + std::to_wstring(fd.ftLastWriteTime.dwHighDateTime));
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    std::sort(lines.begin(), lines.end());
    std::wstring out;
    for (const std::wstring& l : lines) out += l + L"\n";
    return out;
}

bool IsHostile(const std::wstring& name) { return name.rfind(L"000-", 0) != 0 && name.rfind(L"zzz-", 0) != 0; }

// Whether a folder's list takes a file of this name: one with an extension of an image kind.
bool Listed(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos &&
           std::string("/bmp/gif/jpg/png/ico/cur/tif/wmf/emf/webp/avif/svg/").find("/" + name.substr(dot + 1) + "/") !=
               std::string::npos;
}

// A folder whose listing starts and ends with a good picture, the hostile files between.
struct HostileFolder {
    TempFolder dir;
    int count = 2;
    HostileFolder() {
        WriteBmp(dir / L"000-good.bmp", 64, 32);
        WriteBmp(dir / L"zzz-good.bmp", 40, 30);
    }
    // Adds a file unless one of that name is there; files the list would not take are left
    // out.
    void add(const hostile::Case& k) {
        const std::wstring path = dir / W(k.name);
        if (!Listed(k.name) || GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
        ASSERT_TRUE(WriteBytes(path, k.bytes)) << k.name;
        ++count;
    }
};

// Opens the first file of `dir` (of `count` listed files) and steps through all of them with
// Next: a good file shows its picture, every other file the failure display or what its
// decoder recovered, and each under its own name. Then previous, reload and next work.
void WalkFolder(const TempFolder& dir, int count, bool hostileAlwaysFail) {
    const std::wstring before = Snapshot(dir.path);
    Viewer v = StartViewer({.open = dir / L"000-good.bmp"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(0, L"1/" + std::to_wstring(count)));
    for (int i = 1; i <= count; ++i) {
        const std::wstring pos = std::to_wstring(i) + L"/" + std::to_wstring(count);
        if (i > 1) v.PostCommand(cmd::Next);
        ASSERT_TRUE(v.WaitPanel(0, pos)) << U8(pos) << " shows " << U8(v.PanelText(0));
        // A next that reaches a neighbour still decoding names the file at once and shows
        // its outcome when that decode ends.
        ASSERT_TRUE(WaitUntil([&] { return !v.PanelText(5).empty(); })) << U8(pos) << ": no outcome shown";
        ASSERT_TRUE(v.WaitIdle());
        const std::wstring path = v.PanelText(4);
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        ASSERT_TRUE(v.Running()) << U8(name);
        EXPECT_EQ(v.Title(), L"Lumvex - " + name);
        const std::wstring status = v.PanelText(5);
        if (!IsHostile(name) || (!hostileAlwaysFail && status != L"文件无效")) {
            EXPECT_EQ(status.rfind(L"载入于", 0), 0u) << U8(name) << ": " << U8(status);
            EXPECT_NE(v.PanelText(2), L"") << U8(name);
            EXPECT_TRUE(IsWindowVisible(v.ImageBox())) << U8(name);
        } else {
            EXPECT_EQ(status, L"文件无效") << U8(name);
            EXPECT_EQ(v.PanelText(1), L"") << U8(name);
            EXPECT_EQ(v.PanelText(2), L"") << U8(name);
            EXPECT_FALSE(IsWindowVisible(v.ImageBox())) << U8(name);
        }
    }
    // Still usable: back onto the last hostile file, reload it, and on to the good one.
    v.PostCommand(cmd::Previous);
    ASSERT_TRUE(v.WaitPanel(0, std::to_wstring(count - 1) + L"/" + std::to_wstring(count)));
    v.PostCommand(cmd::Reload);
    ASSERT_TRUE(v.WaitIdle());
    v.PostCommand(cmd::Next);
    ASSERT_TRUE(v.WaitPanel(0, std::to_wstring(count) + L"/" + std::to_wstring(count)));
    ASSERT_TRUE(WaitUntil([&] { return v.PanelText(2) == L"40x30 BMP"; })) << U8(v.PanelText(2));
    EXPECT_EQ(v.PanelText(5).rfind(L"载入于", 0), 0u);
    const size_t peak = PeakMemory(v.Pid());
    std::printf("peak working set of the viewer: %.1f MB\n", double(peak) / (1 << 20));
    std::printf("decode helpers replaced: %ld\n", long(AskStats(v.Main(), win::StatsQuery::HelperRestarts)));
    if (peak) {
        EXPECT_LT(peak, size_t{1} << 30) << "no hostile header may make the viewer grow";
    }
    EXPECT_EQ(v.Close(), 0u);
    EXPECT_EQ(Snapshot(dir.path), before) << "viewing changed the folder";
}

TEST(HostileFiles, HeadersClaimingMoreThanMemoryHoldsShowTheFailureDisplay) {
    HostileFolder f;
    for (const hostile::Case& k : hostile::Oversized()) f.add(k);
    WalkFolder(f.dir, f.count, true);
}

// Opening, browsing, zooming, reloading and playing change nothing in the viewed folder, and
// nothing is written beside the program.
TEST(HostileFiles, ViewingChangesNothingInTheFolderOrBesideTheProgram) {
    TempFolder dir, program;
    for (const wchar_t* name : {L"wheel.gif", L"彩球.gif", L"黄昏.jpg", L"rings.png", L"house.wmf"})
        ASSERT_TRUE(CopyFileW((SamplesFolder() + L"\\" + name).c_str(), (dir / name).c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(ViewerExePath().c_str(), (program / L"lumvex.exe").c_str(), FALSE));
    const std::wstring folderBefore = Snapshot(dir.path), programBefore = Snapshot(program.path);
    Viewer v = StartViewer({.settings = {{"Set", "PlayGIF", "1"}}, .open = dir / L"wheel.gif", .exe = program / L"lumvex.exe"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return v.PanelText(5).rfind(L"载入于", 0) == 0; })) << U8(v.PanelText(5));
    ASSERT_EQ(v.PanelText(0).substr(1), L"/5");
    for (int i = 0; i < 5; ++i) {
        v.PostCommand(cmd::ZoomIn);
        v.PostCommand(cmd::ZoomFit);
        v.PostCommand(cmd::Reload);
        v.PostCommand(cmd::Next);
        ASSERT_TRUE(v.WaitIdle());
    }
    v.PostCommand(cmd::Previous);
    ASSERT_TRUE(v.WaitIdle());
    EXPECT_EQ(v.Close(), 0u);
    EXPECT_EQ(Snapshot(dir.path), folderBefore) << "viewing changed the folder";
    EXPECT_EQ(Snapshot(program.path), programBefore) << "something was written beside the program";
}

// Every kind cut short at a few of its block boundaries and at a sampled offset, zeroed
// and scrambled: the longer run (scripts/hostile-run) makes every cut.
TEST(HostileFiles, BrokenFilesOfEveryKindShowTheFailureDisplayOrWhatTheirDecoderRecovers) {
    HostileFolder f;
    uint64_t seed = 7;
    // Named in ASCII, so that the listing keeps the good files first and last.
    const std::pair<const wchar_t*, const char*> samples[] = {
        {L"checker.bmp", "checker.bmp"}, {L"wheel.gif", "wheel.gif"}, {L"黄昏.jpg", "dusk.jpg"},
        {L"rings.png", "rings.png"},     {L"plasma.tif", "plasma.tif"}, {L"glyph.ico", "glyph.ico"},
        {L"arrow.cur", "arrow.cur"},     {L"house.wmf", "house.wmf"},   {L"sailboat.emf", "sailboat.emf"}};
    for (const auto& [file, name] : samples) {
        const std::string good = ReadFileBytes(SamplesFolder() + L"\\" + file);
        ASSERT_FALSE(good.empty()) << name;
        std::vector<hostile::Case> cases = hostile::Broken(name, good, 1, ++seed);
        // A representative few: the first two and the middle boundary cuts, the sampled cut,
        // the zeroed and one scrambled header.
        const size_t cuts = cases.size() - 4;
        for (size_t i : {size_t{0}, size_t{1}, cuts / 2, cuts - 1, cuts, cuts + 1})
            if (i < cases.size()) f.add(cases[i]);
    }
    WalkFolder(f.dir, f.count, false);
}

// Formats the viewer does not read (HEIC, ZIP, XML that is no SVG), WebP and AVIF cut short
// or with broken boxes, all also under the names of formats it does, and metafiles no longer
// than their signature: the viewer stays up and shows the failure display for each.
TEST(HostileFiles, ForeignAndTruncatedFilesShowTheFailureDisplay) {
    HostileFolder f;
    std::vector<std::wstring> unlisted;  // names a folder's list leaves out: opened one by one
    for (const hostile::Case& k : hostile::Foreign()) {
        if (Listed(k.name)) {
            f.add(k);
        } else {
            unlisted.push_back(f.dir / W(k.name));
            ASSERT_TRUE(WriteBytes(unlisted.back(), k.bytes)) << k.name;
        }
    }
    for (const std::wstring& path : unlisted) {
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        Viewer v = StartViewer({.open = path});
        ASSERT_TRUE(v.Started()) << U8(name);
        ASSERT_TRUE(WaitUntil([&] { return v.Title() == L"Lumvex - " + name; })) << U8(v.Title());
        EXPECT_TRUE(v.WaitPanel(5, L"文件无效")) << U8(name) << ": " << U8(v.PanelText(5));
        ASSERT_TRUE(v.WaitIdle());
        EXPECT_TRUE(v.Running()) << U8(name);
        EXPECT_EQ(v.Close(), 0u) << U8(name);
        DeleteFileW(path.c_str());
    }
    WalkFolder(f.dir, f.count, true);
}

// Whole WebP, AVIF and SVG pictures, also under other names: each shows, or gets the failure
// display where no decoder of its kind is at hand, and browsing goes on.
TEST(HostileFiles, PicturesOfTheEngineKindsShowOrFailCleanly) {
    HostileFolder f;
    for (const hostile::Case& k : hostile::EngineKinds()) f.add(k);
    WalkFolder(f.dir, f.count, false);
}

}  // namespace
}  // namespace lumvex::e2e

namespace lumvex::e2e {
namespace {

// The long run behind scripts/hostile-run (skipped in the suite): every kind cut at every
// block boundary, at each length up to 64 bytes and at LUMVEX_HOSTILE_CUTS sampled offsets
// (default 32), zeroed and scrambled, every oversized header and every foreign file, all in
// one folder walked by one viewer.
TEST(HostileFiles, DISABLED_LongRun) {
    int cuts = 32;
    if (const char* n = std::getenv("LUMVEX_HOSTILE_CUTS")) cuts = std::max(0, std::atoi(n));
    HostileFolder f;
    for (const hostile::Case& k : hostile::Oversized()) f.add(k);
    const std::pair<const wchar_t*, const char*> samples[] = {
        {L"checker.bmp", "checker.bmp"}, {L"wheel.gif", "wheel.gif"},   {L"彩球.gif", "balls.gif"},
        {L"黄昏.jpg", "dusk.jpg"},       {L"rings.png", "rings.png"},   {L"风景.png", "landscape.png"},
        {L"plasma.tif", "plasma.tif"},   {L"glyph.ico", "glyph.ico"},   {L"arrow.cur", "arrow.cur"},
        {L"house.wmf", "house.wmf"},     {L"sailboat.emf", "sailboat.emf"}};
    uint64_t seed = 100;
    for (const auto& [file, name] : samples) {
        const std::string good = ReadFileBytes(SamplesFolder() + L"\\" + file);
        ASSERT_FALSE(good.empty()) << name;
        for (const hostile::Case& k : hostile::Broken(name, good, cuts, ++seed)) f.add(k);
        for (const hostile::Case& k : hostile::SmallCuts(name, good)) f.add(k);
        // Half of it under a wrong extension.
        f.add({std::string("wrong-ext-") + name + ".png", good.substr(0, good.size() / 2)});
    }
    const std::pair<hostile::Bytes, const char*> engineKinds[] = {
        {hostile::Real(hostile::kRealAvif24, sizeof hostile::kRealAvif24), "plasma.avif"},
        {hostile::Real(hostile::kRealWebp24, sizeof hostile::kRealWebp24), "plasma.webp"},
        {hostile::Real(hostile::kRealHeic8, sizeof hostile::kRealHeic8), "blue-heic.avif"},
        {hostile::Svg(), "red.svg"}};
    for (const auto& [good, name] : engineKinds) {
        for (const hostile::Case& k : hostile::Broken(name, good, cuts, ++seed)) f.add(k);
        for (const hostile::Case& k : hostile::SmallCuts(name, good)) f.add(k);
    }
    for (const hostile::Case& k : hostile::Foreign()) f.add(k);
    for (const hostile::Case& k : hostile::EngineKinds()) f.add(k);
    std::printf("%d files in %s\n", f.count, U8(f.dir.path).c_str());
    WalkFolder(f.dir, f.count, false);
}

}  // namespace
}  // namespace lumvex::e2e
