// The decode helper for real: a second process of the viewer's own program, pixels in shared
// memory, and what becomes of a helper that dies, hangs or eats memory.
#include "win32/decode_host_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "win32/ole_picture.h"
#include "win32/picture_loader_win32.h"
#include "win32/sandbox_win32.h"
#include "win32/text_conv.h"
#include "temp_dir.h"

namespace lumvex::win {
namespace {

std::string WindowsPath(std::string p) {
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string Samples() { return WindowsPath(LUMVEX_SAMPLES); }
std::string Photo() { return WindowsPath(LUMVEX_HELPER_PHOTO); }

HelperOptions Options() {
    HelperOptions o;
    o.exe = Wide(WindowsPath(LUMVEX_VIEWER_EXE));
    o.memoryLimit = 2ull << 30;
    o.markers = true;
    return o;
}

// A copy of a sample under a name that makes the helper misbehave.
std::string Marked(const std::string& sample, const std::string& name) {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    const std::string path = Utf8(base) + "lumvex-host-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    CopyFileW(Wide(Samples() + "\\" + sample).c_str(), Wide(path).c_str(), FALSE);
    return path;
}

template <class Until>
bool WaitFor(Until until, int ms = 30000) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (!until()) {
        if (GetTickCount64() > end) return false;
        SwitchToThread();
    }
    return true;
}

::testing::AssertionResult SamePixels(const Raster& a, const Raster& b) {
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << a.width << "x" << a.height << " against " << b.width << "x" << b.height;
    for (size_t i = 0; i < a.argb.size(); ++i)
        if (a.argb[i] != b.argb[i])
            return ::testing::AssertionFailure() << "pixel " << i << ": " << std::hex << a.argb[i] << " against " << b.argb[i];
    return ::testing::AssertionSuccess();
}

TEST(DecodeHost, A24MegapixelPictureComesBackThroughSharedMemoryAsTheSamePicture) {
    Win32PictureLoader local;
    HostedPictureLoader hosted(local, Options());
    for (bool engine : {true, false}) {
        DecodedBitmapPtr there = engine ? hosted.decodeWithEngine(Photo(), 1, false) : hosted.decodeWithGdiPlus(Photo(), 1, false);
        ASSERT_FALSE(hosted.inProcess());
        ASSERT_NE(hosted.helperProcessId(), 0u);
        EXPECT_NE(hosted.helperProcessId(), GetCurrentProcessId());
        PicturePtr fromHelper = hosted.pictureFromDecoded(std::move(there));
        ASSERT_TRUE(fromHelper) << (engine ? "engine" : "GDI+");
        DecodedBitmapPtr here = engine ? local.decodeWithEngine(Photo(), 1, false) : local.decodeWithGdiPlus(Photo(), 1, false);
        PicturePtr inProcess = local.pictureFromDecoded(std::move(here));
        ASSERT_TRUE(inProcess);
        // Turned a quarter: 4000 x 6000, the very pixels the same decoder gives in process.
        const Raster a = fromHelper->pixels(), b = inProcess->pixels();
        EXPECT_EQ(a.width, 4000);
        EXPECT_EQ(a.height, 6000);
        EXPECT_TRUE(SamePixels(a, b)) << (engine ? "engine" : "GDI+");
        EXPECT_EQ(fromHelper->size().width, inProcess->size().width);
        EXPECT_EQ(fromHelper->size().height, inProcess->size().height);
        // The same kind of picture object, with its smaller copy for fitted drawings.
        const auto* ole = dynamic_cast<const OlePicture*>(fromHelper.get());
        ASSERT_TRUE(ole);
        EXPECT_NE(ole->reduced(), nullptr);
    }
    EXPECT_EQ(hosted.restarts(), 0u);
}

// The helper writes a later picture into a section the viewer gave back, never into one a
// picture still lies on, and the picture it writes there is the one decoded.
TEST(DecodeHost, ASectionIsWrittenAgainOnlyOnceNoPictureLiesOnIt) {
    Win32PictureLoader local;
    HostedPictureLoader hosted(local, Options());
    // Three decodes of one size and different pixels: the photo turned three ways.
    const auto decode = [&](HostedPictureLoader& l, int turns) {
        return l.pictureFromDecoded(l.decodeWithEngine(Photo(), turns, false, {1500, 1000}));
    };
    const auto inProcess = [&](int turns) {
        return local.pictureFromDecoded(local.decodeWithEngine(Photo(), turns, false, {1500, 1000}));
    };
    PicturePtr first = decode(hosted, 0);
    ASSERT_TRUE(first);
    ASSERT_FALSE(hosted.inProcess());
    const std::vector<uint64_t> one = hosted.lentInUse();
    ASSERT_EQ(one.size(), 1u) << "the engine's section is lent";
    PicturePtr second = decode(hosted, 2);
    ASSERT_TRUE(second);
    const std::vector<uint64_t> two = hosted.lentInUse();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[1], one[0]) << "a section a picture lies on is not written again";

    first.reset();
    PicturePtr third = decode(hosted, 1);
    ASSERT_TRUE(third);
    const std::vector<uint64_t> now = hosted.lentInUse();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[1], one[0]) << "the section given back is written again";
    EXPECT_TRUE(SamePixels(second->pixels(), inProcess(2)->pixels()));
    EXPECT_TRUE(SamePixels(third->pixels(), inProcess(1)->pixels()));
    EXPECT_EQ(hosted.restarts(), 0u);
}

// The picture loader's turn as the viewer takes it: asked on a thread of its own, made a
// picture on this one.
PicturePtr PictureLoaderOffThread(HostedPictureLoader& hosted, const std::string& path) {
    DecodedBitmapPtr decoded;
    std::thread([&] { decoded = hosted.decodeWithPictureLoader(path, 0, false); }).join();
    return hosted.pictureFromDecoded(std::move(decoded));
}

// A 32-bit DIB section's bits as they lie, rows top-down or not.
std::vector<uint32_t> BitsOf(HBITMAP bitmap) {
    DIBSECTION ds{};
    if (!bitmap || GetObjectW(bitmap, sizeof ds, &ds) != sizeof ds || ds.dsBm.bmBitsPixel != 32) return {};
    GdiFlush();
    const auto* bits = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    return std::vector<uint32_t>(bits, bits + size_t(ds.dsBm.bmWidth) * size_t(std::abs(ds.dsBm.bmHeight)));
}

// The smaller copy for fitted drawings comes with the decode, made from the rows as they
// arrive (or once a turned picture is whole): the same copy as one made afterwards from the
// picture's bitmap, in process and through the helper.
TEST(DecodeHost, TheSmallerCopyMadeWhileDecodingIsTheOneMadeAfterwards) {
    Win32PictureLoader local;
    HostedPictureLoader hosted(local, Options());
    struct {
        bool helper;
        int quarterTurns;
        bool mirror;
    } cases[] = {{false, 0, false}, {false, 1, false}, {false, 2, true}, {true, 0, false}};
    for (const auto& c : cases) {
        PictureLoader& loader = c.helper ? static_cast<PictureLoader&>(hosted) : local;
        PicturePtr picture = loader.pictureFromDecoded(loader.decodeWithEngine(Photo(), c.quarterTurns, c.mirror));
        const auto* ole = dynamic_cast<const OlePicture*>(picture.get());
        ASSERT_TRUE(ole);
        OLE_HANDLE handle = 0;
        ASSERT_TRUE(SUCCEEDED(ole->get()->get_Handle(&handle)));
        const auto bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
        BITMAP bm{};
        ASSERT_TRUE(GetObjectW(bitmap, sizeof bm, &bm));
        const int factor = ReductionForScreen(bm.bmWidth, bm.bmHeight);
        ASSERT_GE(factor, 3) << "the photo is too small for this screen to need a copy";
        SIZE size{};
        unique_bitmap afterwards = ReducedCopy(bitmap, factor, &size);
        ASSERT_TRUE(afterwards);
        EXPECT_EQ(ole->reducedSize().cx, size.cx);
        EXPECT_EQ(ole->reducedSize().cy, size.cy);
        const std::vector<uint32_t> made = BitsOf(ole->reduced()), expected = BitsOf(afterwards.get());
        ASSERT_EQ(made.size(), expected.size());
        EXPECT_TRUE(made == expected) << "helper " << c.helper << ", turns " << c.quarterTurns << ", mirror " << c.mirror;
    }
}

TEST(DecodeHost, MetafilesComeBackAsMetafilesOfTheirOwnSize) {
    Win32PictureLoader local;
    HostedPictureLoader hosted(local, Options());
    for (const char* name : {"sailboat.emf", "house.wmf"}) {
        const std::string path = Samples() + "\\" + name;
        PicturePtr here = local.loadWithPictureLoader(path);
        ASSERT_TRUE(here) << name;
        for (const PicturePtr& there : {hosted.loadWithPictureLoader(path), PictureLoaderOffThread(hosted, path)}) {
            ASSERT_TRUE(there) << name;
            EXPECT_TRUE(there->isMetafile()) << name;
            EXPECT_EQ(there->size().width, here->size().width) << name;
            EXPECT_EQ(there->size().height, here->size().height) << name;
        }
    }
    // A bitmap through the same loader comes back as pixels.
    const std::string checker = Samples() + "\\checker.bmp";
    const PicturePtr here = local.loadWithPictureLoader(checker);
    for (const PicturePtr& bmp : {hosted.loadWithPictureLoader(checker), PictureLoaderOffThread(hosted, checker)}) {
        ASSERT_TRUE(bmp);
        EXPECT_FALSE(bmp->isMetafile());
        EXPECT_TRUE(SamePixels(bmp->pixels(), here->pixels()));
    }
    EXPECT_FALSE(PictureLoaderOffThread(hosted, Samples() + "\\no such file.emf"));
    EXPECT_FALSE(hosted.inProcess());
}

TEST(DecodeHost, AHelperThatCrashesOrIsKilledMidDecodeFailsThatDecodeAndIsReplaced) {
    Win32PictureLoader local;
    HostedPictureLoader hosted(local, Options());
    EXPECT_EQ(hosted.decodeWithGdiPlus(Marked("rings.png", "crash-helper.png"), 0, false), nullptr);
    EXPECT_EQ(hosted.restarts(), 1u);

    // Killed from outside while it works on a request (one that would never end by itself).
    const std::string hung = Marked("rings.png", "hang-helper.png");
    auto decode = std::async(std::launch::async, [&] { return hosted.decodeWithGdiPlus(hung, 0, false); });
    ASSERT_TRUE(WaitFor([&] { return hosted.helperProcessId() != 0; }));
    const HANDLE helper = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, hosted.helperProcessId());
    ASSERT_TRUE(helper);
    ASSERT_EQ(decode.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    TerminateProcess(helper, 9);
    CloseHandle(helper);
    EXPECT_EQ(decode.get(), nullptr);
    EXPECT_EQ(hosted.restarts(), 2u);

    // The next picture is decoded by a fresh helper.
    PicturePtr next = hosted.pictureFromDecoded(hosted.decodeWithGdiPlus(Samples() + "\\rings.png", 0, false));
    EXPECT_TRUE(next);
    EXPECT_FALSE(hosted.inProcess());
}

TEST(DecodeHost, AHelperThatHangsPastTheDeadlineIsEnded) {
    Win32PictureLoader local;
    HelperOptions o = Options();
    o.deadlineMs = 2000;
    HostedPictureLoader hosted(local, o);
    hosted.warmUp();
    const DWORD first = hosted.helperProcessId();
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, first);
    ASSERT_TRUE(process);
    EXPECT_EQ(hosted.decodeWithGdiPlus(Marked("rings.png", "hang-helper-2.png"), 0, false), nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0) << "the hung helper still runs";
    CloseHandle(process);
    EXPECT_TRUE(hosted.pictureFromDecoded(hosted.decodeWithGdiPlus(Samples() + "\\rings.png", 0, false)));
}

// Whether the platform holds a process to its job's commit limit: a suspended process in a
// job of 64 MB is asked for 256 MB.
bool JobMemoryLimitsHold() {
    const std::wstring exe = Options().exe;
    std::wstring command = L"\"" + exe + L"\" --decode-host";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si, &pi))
        return false;
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION li{};
    li.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    li.ProcessMemoryLimit = 64 << 20;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &li, sizeof li);
    const bool assigned = AssignProcessToJobObject(job, pi.hProcess);
    const void* p = VirtualAllocEx(pi.hProcess, nullptr, 256 << 20, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    TerminateProcess(pi.hProcess, 0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(job);
    return assigned && !p;
}

TEST(DecodeHost, AHelperAllocatingPastItsJobLimitGivesNothingAndTheNextDecodeWorks) {
    const bool limitsHold = JobMemoryLimitsHold();
    Win32PictureLoader local;
    HelperOptions o = Options();
    o.memoryLimit = 256ull << 20;
    HostedPictureLoader hosted(local, o);
    DecodedBitmapPtr hog = hosted.decodeWithGdiPlus(Marked("rings.png", "hog-helper.png"), 0, false);
    if (limitsHold) {
        // Refused, so nothing decoded, and the helper that ran into its cap is replaced.
        EXPECT_EQ(hog, nullptr);
        EXPECT_EQ(hosted.restarts(), 1u);
    } else {
        std::printf("[ info ] this platform does not hold a process to its job's memory limit\n");
    }
    EXPECT_TRUE(hosted.pictureFromDecoded(hosted.decodeWithGdiPlus(Samples() + "\\rings.png", 0, false)));
    EXPECT_FALSE(hosted.inProcess());
}

TEST(DecodeHost, WithoutAHelperDecodesRunInProcessSilently) {
    Win32PictureLoader local;
    HelperOptions o = Options();
    o.exe = L"C:\\no such folder\\lumvex.exe";
    HostedPictureLoader hosted(local, o);
    PicturePtr p = hosted.pictureFromDecoded(hosted.decodeWithGdiPlus(Samples() + "\\rings.png", 0, false));
    EXPECT_TRUE(p);
    EXPECT_TRUE(hosted.inProcess());
    EXPECT_TRUE(hosted.loadWithPictureLoader(Samples() + "\\sailboat.emf"));
    EXPECT_TRUE(PictureLoaderOffThread(hosted, Samples() + "\\sailboat.emf"));
}

// Every kind the viewer reads, each with the decoder the viewer asks for it, as it decodes
// in this process.
struct Kind {
    std::string path;
    HostOp op;
    Raster pixels;  // none for the picture loader: its sizes are compared
    PixelSize size;
};

PicturePtr Load(PictureLoader& loader, HostOp op, const std::string& path) {
    switch (op) {
        case HostOp::Engine: return loader.pictureFromDecoded(loader.decodeWithEngine(path, 0, false));
        case HostOp::GdiPlus: return loader.pictureFromDecoded(loader.decodeWithGdiPlus(path, 0, false));
        case HostOp::PictureLoader: return loader.loadWithPictureLoader(path);
    }
    return nullptr;
}

std::vector<Kind> EveryKind(Win32PictureLoader& local) {
    const std::string fixtures = WindowsPath(LUMVEX_ENGINE_FIXTURES) + "\\";
    std::vector<Kind> kinds;
    for (const char* name : {"photo.jpg", "alpha.png", "deep.png", "big-endian.tif", "alpha.webp", "photo.avif",
                             "drawing.svg"})
        kinds.push_back({fixtures + name, HostOp::Engine, {}, {}});
    for (const char* name : {"checker.bmp", "wheel.gif", "glyph.ico", "黄昏.jpg", "plasma.tif"})
        kinds.push_back({Samples() + "\\" + name, HostOp::GdiPlus, {}, {}});
    for (const char* name : {"arrow.cur", "house.wmf", "sailboat.emf"})
        kinds.push_back({Samples() + "\\" + name, HostOp::PictureLoader, {}, {}});
    for (Kind& k : kinds) {
        PicturePtr p = Load(local, k.op, k.path);
        if (!p) continue;
        // The picture loader's pixels cross premultiplied: translucent ones may round.
        if (k.op != HostOp::PictureLoader) k.pixels = p->pixels();
        k.size = p->size();
    }
    return kinds;
}

// Each comes back from the helper as it does in process, and a drawing that points at
// other files still shows none of them.
void ExpectEveryKindFromTheHelper(HostedPictureLoader& hosted, const std::vector<Kind>& kinds) {
    for (const Kind& k : kinds) {
        ASSERT_TRUE(k.size.width > 0) << k.path << " in process";
        PicturePtr there = Load(hosted, k.op, k.path);
        ASSERT_TRUE(there) << k.path << " through the helper, decoder " << int(k.op);
        EXPECT_EQ(there->size().width, k.size.width) << k.path;
        EXPECT_EQ(there->size().height, k.size.height) << k.path;
        if (!k.pixels.empty()) {
            EXPECT_TRUE(SamePixels(there->pixels(), k.pixels)) << k.path;
        }
    }
    // Red pictures placed from beside the drawing and by a full path, over white.
    PicturePtr references = Load(hosted, HostOp::Engine, WindowsPath(LUMVEX_ENGINE_FIXTURES) + "\\references.svg");
    ASSERT_TRUE(references);
    const Raster r = references->pixels();
    for (int x : {5, 15}) EXPECT_EQ(r.at(x, 5) & 0xFFFFFF, 0xFFFFFFu) << "x " << x;
    EXPECT_FALSE(hosted.inProcess());
    EXPECT_EQ(hosted.restarts(), 0u);
}

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Where the platform lowers a token's integrity level the helper runs at low integrity.
// Wine 8 takes every step (the lowered token, the start with it) and changes nothing: the
// token keeps the viewer's level, so there the helper is held to the viewer's own level and
// to decoding as before.
TEST(DecodeHost, TheHelperRunsAtLowIntegrityWhereThePlatformLowersTokensAndDecodesEveryKind) {
    const unique_kernel token = LoweredToken();
    const bool platformLowers = TokenIntegrity(token.get()) == kLowIntegrity;
    const long ours = ProcessIntegrity(GetCurrentProcess());
    ASSERT_NE(ours, -1) << "no integrity level reported for this process";

    HelperProcess helper(Options());
    ASSERT_TRUE(helper.start());
    const unique_kernel process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, helper.processId()));
    ASSERT_TRUE(process);
    const long level = ProcessIntegrity(process.get());
    if (UnderWine()) {
        EXPECT_TRUE(helper.startedLowered()) << "Wine takes every step of the lowered start";
    }
    if (platformLowers) {
        EXPECT_EQ(level, kLowIntegrity);
    } else {
        EXPECT_EQ(level, ours);
        std::printf("[ info ] a lowered token keeps integrity level 0x%lx here: the helper runs at the viewer's\n", ours);
    }
    helper.end();

    Win32PictureLoader local;
    HostedPictureLoader hosted(local, Options());
    ExpectEveryKindFromTheHelper(hosted, EveryKind(local));
}

// Environment variables of this process, and so of every helper it starts, for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values) {
        for (const auto& [name, value] : values) {
            wchar_t old[MAX_PATH * 2];
            const DWORD n = GetEnvironmentVariableW(name, old, DWORD(std::size(old)));
            saved_.emplace_back(name, n > 0 && n < std::size(old) ? std::optional<std::wstring>(old) : std::nullopt);
            SetEnvironmentVariableW(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, old] : saved_) SetEnvironmentVariableW(name.c_str(), old ? old->c_str() : nullptr);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

// A helper at low integrity may write none of its user's temporary folders. Here none can be
// written at all, and the engine is told to keep anything above a kilobyte on disc: every
// kind must still come back.
TEST(DecodeHost, TheHelperDecodesEveryKindWithoutATemporaryFolderItMayWrite) {
    Win32PictureLoader local;
    const std::vector<Kind> kinds = EveryKind(local);  // in this process, before the folders go
    const std::wstring nowhere = L"Z:\\no such folder\\lumvex-" + std::to_wstring(GetCurrentProcessId());
    ScopedEnvironment env{{L"TMP", nowhere.c_str()},
                          {L"TEMP", nowhere.c_str()},
                          {L"TMPDIR", nowhere.c_str()},
                          {L"VIPS_DISC_THRESHOLD", L"1k"}};
    HostedPictureLoader hosted(local, Options());
    ExpectEveryKindFromTheHelper(hosted, kinds);
}

void WriteText(const std::wstring& path, const std::string& text) {
    const unique_file f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD put = 0;
    ASSERT_TRUE(f && WriteFile(f.get(), text.data(), DWORD(text.size()), &put, nullptr) && put == text.size());
}

// Drawings that reach for other files every way a drawing can: each covers its left half
// through a name beside it and its right half through a full path, over white. Had the
// helper read any of them, red would show (as it does where a drawing's references are
// followed). A drawing with an outside entity is refused whole, which reads nothing either.
TEST(DecodeHost, ADrawingDecodedInTheHelperReachesNoOtherFile) {
    test::TempDir dir(L"lumvex-refs-");
    const std::string folder = Utf8(dir.path);
    ASSERT_TRUE(CopyFileW(Wide(WindowsPath(LUMVEX_ENGINE_FIXTURES) + "\\beside.png").c_str(), dir.file(L"red.png").c_str(),
                          FALSE));
    WriteText(dir.file(L"red.svg"),
              "<svg xmlns='http://www.w3.org/2000/svg'><defs><linearGradient id='g'><stop stop-color='#f00'/>"
              "</linearGradient></defs><rect id='r' width='10' height='10' fill='#f00'/></svg>");
    WriteText(dir.file(L"red.css"), "rect.t { fill: #f00 }");
    WriteText(dir.file(L"red.ent"), "<rect width='20' height='10' fill='#f00'/>");
    std::string url = "file:///" + folder;
    std::replace(url.begin(), url.end(), '\\', '/');
    const std::string heads = "xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                              "xmlns:xi='http://www.w3.org/2001/XInclude' width='20' height='10'";
    // Each form with %L (the name beside) and %R (the full path).
    const struct {
        const char* what;
        std::string body;
        std::string prolog = {};
    } forms[] = {
        {"a picture", "<image width='10' height='10' href='%L/red.png'/><image x='10' width='10' height='10' xlink:href='%R/red.png'/>"},
        {"a shape of another drawing", "<use href='%L/red.svg#r'/><use x='10' xlink:href='%R/red.svg#r'/>"},
        {"a paint of another drawing", "<rect width='10' height='10' fill='url(%L/red.svg#g)'/><rect x='10' width='10' height='10' fill='url(%R/red.svg#g)'/>"},
        {"an inclusion", "<xi:include href='%L/red.svg' parse='xml'/><g transform='translate(10)'><xi:include href='%R/red.svg' parse='xml'/></g>"},
        {"a style sheet", "<style>@import url('%L/red.css'); @import url('%R/red.css');</style><rect class='t' width='20' height='10' fill='#fff'/>"},
        {"a filter's picture", "<filter id='f'><feImage href='%L/red.png'/></filter><filter id='h'><feImage xlink:href='%R/red.png'/></filter>"
                               "<rect width='10' height='10' fill='#fff' filter='url(#f)'/><rect x='10' width='10' height='10' fill='#fff' filter='url(#h)'/>"},
        {"an entity", "&e;", "<!DOCTYPE svg [<!ENTITY e SYSTEM '%R/red.ent'>]>"},
    };
    Win32PictureLoader local;
    HostedPictureLoader hosted(local, Options());
    for (const auto& form : forms) {
        std::string svg = "<?xml version='1.0'?>" + form.prolog + "<svg " + heads +
                          "><rect width='20' height='10' fill='#fff'/>" + form.body + "</svg>";
        for (size_t at; (at = svg.find("%L")) != std::string::npos;) svg.replace(at, 2, ".");
        for (size_t at; (at = svg.find("%R")) != std::string::npos;) svg.replace(at, 2, url);
        WriteText(dir.file(L"drawing.svg"), svg);
        PicturePtr p = Load(hosted, HostOp::Engine, Utf8(dir.file(L"drawing.svg")));
        if (!p && !form.prolog.empty()) continue;
        ASSERT_TRUE(p) << form.what;
        const Raster r = p->pixels();
        for (int x : {5, 15}) EXPECT_EQ(r.at(x, 5) & 0xFFFFFF, 0xFFFFFFu) << form.what << ", x " << x;
    }
    EXPECT_FALSE(hosted.inProcess());
}

}  // namespace
}  // namespace lumvex::win
