// The decode helper for real: a second process of the viewer's own program, pixels in shared
// memory, and what becomes of a helper that dies, hangs or eats memory.
#include "win32/decode_host_win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "win32/ole_picture.h"
#include "win32/picture_loader_win32.h"
#include "win32/text_conv.h"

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
        PicturePtr there = hosted.loadWithPictureLoader(path);
        PicturePtr here = local.loadWithPictureLoader(path);
        ASSERT_TRUE(there) << name;
        ASSERT_TRUE(here) << name;
        EXPECT_TRUE(there->isMetafile()) << name;
        EXPECT_EQ(there->size().width, here->size().width) << name;
        EXPECT_EQ(there->size().height, here->size().height) << name;
    }
    // A bitmap through the same loader comes back as pixels.
    PicturePtr bmp = hosted.loadWithPictureLoader(Samples() + "\\checker.bmp");
    ASSERT_TRUE(bmp);
    EXPECT_FALSE(bmp->isMetafile());
    EXPECT_TRUE(SamePixels(bmp->pixels(), local.loadWithPictureLoader(Samples() + "\\checker.bmp")->pixels()));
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
}

}  // namespace
}  // namespace lumvex::win
