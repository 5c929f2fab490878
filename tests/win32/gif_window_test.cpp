/*
 * Checks the Win32 GIF window against reference frames composed outside it. Each fixture listed in
 * index.txt is loaded into a GifWindow placed in a test parent window, and its frames are stepped
 * by a manual clock. The pixels read back are compared with the .rgb references in three ways: as
 * drawn, over a background the host painted, and stretched. Further tests check that border styles
 * keep the client area at the logical screen, and that mouse messages reach the parent in its own
 * client coordinates. The last test checks that a GIF written to a property store comes back
 * through a temporary file that unloading removes.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "win32/gif_window.h"
#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

// The back colour the test gives the control and the value that white takes in a reference, both
// in the 0x00RRGGBB form that Reference builds and readPixels is compared against.
constexpr uint32_t kWhite = 0x00FFFFFF;
// A COLORREF keeps red in its low byte, so expected() takes this apart with GetRValue, GetGValue
// and GetBValue to rebuild it as 0x00RRGGBB. Its three channels differ, so a red/blue swap would
// show in the comparison.
constexpr COLORREF kCustomGrey = RGB(0x40, 0x50, 0x60);

// Turns a POSIX build folder into the drive-Z form under Wine with backslashes, e.g. "/b/fx" and
// "a.gif" give "Z:\b\fx\a.gif". A folder not starting with '/' only has its slashes turned.
std::string FixturePath(const std::string& name) {
    std::string dir = LUMVEX_GIF_WINDOW_FIXTURES;
    if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
    for (char& c : dir)
        if (c == '/') c = '\\';
    return dir + "\\" + name;
}

// Returns an empty string on any failure, so a missing index yields no fixtures and a missing
// reference yields no pixels, which the callers' empty and size checks then report.
std::string ReadAll(const std::string& path) {
    unique_file f(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (!f || !GetFileSizeEx(f.get(), &size)) return {};
    std::string out(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!out.empty() && !ReadFile(f.get(), out.data(), static_cast<DWORD>(out.size()), &got, nullptr)) return {};
    out.resize(got);
    return out;
}

struct Fixture {
    std::string name;
    int frames = 0, width = 0, height = 0;
};

// Each entry is a name, a frame count and the logical screen's width and height. Reading stops at
// the end or at the first entry that does not parse, and f is reused because push_back copies it.
std::vector<Fixture> Fixtures() {
    std::istringstream in(ReadAll(FixturePath("index.txt")));
    std::vector<Fixture> out;
    Fixture f;
    while (in >> f.name >> f.frames >> f.width >> f.height) out.push_back(f);
    return out;
}

// Frame `i` composed by the reference, as 0x00RRGGBB per pixel.
std::vector<uint32_t> Reference(const Fixture& f, int i) {
    const std::string bytes = ReadAll(FixturePath(f.name + "." + std::to_string(i) + ".rgb"));
    std::vector<uint32_t> out;
    // The bound drops a trailing partial pixel: 7 bytes give 2 pixels and the last byte is
    // ignored.
    for (size_t p = 0; p + 3 <= bytes.size(); p += 3)
        out.push_back(uint32_t(uint8_t(bytes[p])) << 16 | uint32_t(uint8_t(bytes[p + 1])) << 8 | uint8_t(bytes[p + 2]));
    return out;
}

// Tells where two images first differ, and how many pixels do.
::testing::AssertionResult SameImage(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got, int width) {
    if (want.size() != got.size())
        return ::testing::AssertionFailure() << "size " << got.size() << ", expected " << want.size();
    size_t bad = 0, first = 0;
    for (size_t p = 0; p < want.size(); ++p)
        if (want[p] != got[p] && bad++ == 0) first = p;
    if (bad == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " pixels differ; first at (" << first % width << ", "
                                         << first / width << "): " << std::hex << got[first] << " instead of "
                                         << want[first];
}

// Time moves only when a test adds to now, so each Tick sees exactly the step the test chose,
// starting at 1000 ms.
class ManualClock : public Clock {
public:
    double nowMs() const override { return now; }
    double now = 1000;
};

// A top-level window standing in for the image box; it records the mouse messages it gets.
class Parent {
public:
    Parent() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Parent::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GifWindowTestParent";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_CLIPCHILDREN, 120, 90, 400, 300, nullptr,
                               nullptr, wc.hInstance, nullptr);
        // The pointer is stored only after CreateWindowExW returns, so messages sent during
        // creation find no pointer and are not recorded; the null check in Proc relies on this.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Parent() { DestroyWindow(hwnd); }
    HWND hwnd = nullptr;
    struct Message {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    std::vector<Message> mouse;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        // The range runs from mouse move through the middle button's double click, so wheel
        // messages are not recorded.
        if (msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK)
            if (auto* self = reinterpret_cast<Parent*>(GetWindowLongPtrW(h, GWLP_USERDATA)))
                self->mouse.push_back({msg, wp, lp});
        return DefWindowProcW(h, msg, wp, lp);
    }
};

std::vector<uint32_t> Pixels(const GifWindow& w, SIZE& size) { return w.readPixels(size); }

// How the animation's frames reach the window, against the same composed references.
struct CompositionCase {
    const char* name;
    bool customBackground;  // frames composed over a background the host painted
};

class GifWindowComposition : public ::testing::TestWithParam<CompositionCase> {};

TEST_P(GifWindowComposition, EveryFrameMatchesTheComposedReference) {
    const CompositionCase c = GetParam();
    const std::vector<Fixture> fixtures = Fixtures();
    ASSERT_FALSE(fixtures.empty());
    Parent parent;
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        ManualClock clock;
        GifWindow gif(&clock);
        ASSERT_TRUE(gif.CreateIn(parent.hwnd, 7));
        gif.control().setBackColor(static_cast<int32_t>(kWhite));  // as the viewer sets it
        ASSERT_TRUE(gif.LoadGIF(FixturePath(f.name + ".gif")));
        ASSERT_EQ(gif.gifFrameCount(), f.frames);
        // The clearing colour shows where the reference shows white.
        auto expected = [&](int i) {
            std::vector<uint32_t> ref = Reference(f, i);
            if (c.customBackground)
                for (uint32_t& p : ref)
                    if (p == kWhite) p = uint32_t(GetRValue(kCustomGrey)) << 16 | uint32_t(GetGValue(kCustomGrey)) << 8 | GetBValue(kCustomGrey);
            return ref;
        };
        if (c.customBackground) {
            // The DC is filled over the logical screen's size before SetCustomBkgDC is called.
            HDC dc = gif.GetCustomBkgDC();
            ASSERT_NE(dc, nullptr);
            unique_brush grey(CreateSolidBrush(kCustomGrey));
            RECT all{0, 0, f.width, f.height};
            FillRect(dc, &all, grey.get());
            gif.SetCustomBkgDC();
        }
        // Auto-sized: the client area is the logical screen.
        gif.control().ShowFrame(1);
        SIZE size{};
        std::vector<uint32_t> got = Pixels(gif, size);
        ASSERT_EQ(size.cx, f.width);
        ASSERT_EQ(size.cy, f.height);
        EXPECT_TRUE(SameImage(expected(1), got, f.width)) << "ShowFrame(1)";

        gif.setAnimate(true);
        // Each tick comes 100 ms after the last, and CurFrame is expected to step through 1, 2,
        // and so on up to the frame count, one per tick.
        for (int i = 1; i <= f.frames; ++i) {
            clock.now += 100;
            gif.control().Tick();
            ASSERT_EQ(gif.control().animation().CurFrame(), i);
            got = Pixels(gif, size);
            EXPECT_TRUE(SameImage(expected(i), got, f.width)) << "frame " << i;
        }
        // The next pass starts again from a cleared surface.
        clock.now += 100;
        // One tick past the last frame wraps back to frame 1.
        gif.control().Tick();
        EXPECT_TRUE(SameImage(expected(1), Pixels(gif, size), f.width)) << "frame 1 of the second pass";
        gif.setAnimate(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, GifWindowComposition,
                         ::testing::Values(CompositionCase{"OnTheClearingColour", false},
                                           CompositionCase{"OnACustomBackground", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Stretched frames: at whole factors every source pixel becomes a block of its colour, by
// the picture's own rendering and by the colour mask alike.
struct StretchCase {
    const char* name;
    int16_t method;
};

class GifWindowStretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(GifWindowStretch, FirstFrameIsTheReferenceScaledAndPlayingGoesOn) {
    const StretchCase c = GetParam();
    Parent parent;
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        ManualClock clock;
        GifWindow gif(&clock);
        ASSERT_TRUE(gif.CreateIn(parent.hwnd, 7));
        gif.control().setBackColor(static_cast<int32_t>(kWhite));
        ASSERT_TRUE(gif.LoadGIF(FixturePath(f.name + ".gif")));
        gif.setAutoSize(false);
        gif.setStretch(2);
        gif.control().setStretchMethod(c.method);
        // The two factors differ so a swapped axis would show. For a 10×8 screen the client is
        // 30×16, and each target pixel (x, y) takes source (x/3, y/2), so (5, 3) takes (1, 1).
        const int fx = 3, fy = 2;
        gif.move(PixelRect{5, 6, f.width * fx, f.height * fy});

        SIZE size{};
        std::vector<uint32_t> got = Pixels(gif, size);
        ASSERT_EQ(size.cx, f.width * fx);
        ASSERT_EQ(size.cy, f.height * fy);
        const std::vector<uint32_t> ref = Reference(f, 1);
        std::vector<uint32_t> want(got.size());
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) want[size_t(y) * size.cx + x] = ref[size_t(y / fy) * f.width + x / fx];
        EXPECT_TRUE(SameImage(want, got, size.cx));

        // At a size no whole factor gives, two passes play to their end.
        gif.setAnimate(false);
        gif.move(PixelRect{0, 0, 97, 41});
        gif.setAnimate(true);
        for (int i = 0; i < 2 * f.frames; ++i) {
            clock.now += 100;
            gif.control().Tick();
        }
        EXPECT_EQ(gif.control().animation().CurFrame(), f.frames);
        got = Pixels(gif, size);
        EXPECT_EQ(size.cx, 97);
        EXPECT_EQ(size.cy, 41);
        // Checks only that something other than the back colour reached the window, since at 97×41
        // no exact reference is built.
        EXPECT_NE(std::count(got.begin(), got.end(), kWhite), std::ptrdiff_t(got.size())) << "nothing drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, GifWindowStretch,
                         ::testing::Values(StretchCase{"Rendering", 0}, StretchCase{"ColourMask", 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(GifWindow, BorderStylesKeepTheClientAreaAtTheLogicalScreen) {
    Parent parent;
    const Fixture f = Fixtures().at(0);
    GifWindow gif;
    ASSERT_TRUE(gif.CreateIn(parent.hwnd, 7));
    ASSERT_TRUE(gif.LoadGIF(FixturePath(f.name + ".gif")));
    struct Row {
        int16_t style;
        LONG_PTR bit;
        bool extended;
    };
    // Style 3 is expected in the extended style and the others in the plain style. Style 0 comes
    // last, so it also checks that the earlier borders are taken off again.
    for (const Row& r : {Row{1, WS_BORDER, false}, Row{2, WS_DLGFRAME, false}, Row{3, WS_EX_CLIENTEDGE, true},
                         Row{0, 0, false}}) {
        SCOPED_TRACE(r.style);
        gif.control().setBorderStyle(r.style);
        const LONG_PTR style = GetWindowLongPtrW(gif.hwnd(), GWL_STYLE);
        const LONG_PTR ex = GetWindowLongPtrW(gif.hwnd(), GWL_EXSTYLE);
        const LONG_PTR all = WS_BORDER | WS_DLGFRAME;
        EXPECT_EQ(style & all, r.extended ? 0 : r.bit);
        EXPECT_EQ(ex & WS_EX_CLIENTEDGE, r.extended ? r.bit : 0);
        RECT client{}, outer{};
        GetClientRect(gif.hwnd(), &client);
        GetWindowRect(gif.hwnd(), &outer);
        EXPECT_EQ(client.right, f.width);
        EXPECT_EQ(client.bottom, f.height);
        // Only without a border should the outer width equal the client width.
        EXPECT_EQ(r.style == 0, outer.right - outer.left == f.width);
    }
}

TEST(GifWindow, MouseMessagesReachTheParentAtTheCursorInItsPixels) {
    Parent parent;
    ShowWindow(parent.hwnd, SW_SHOWNA);
    GifWindow gif;
    ASSERT_TRUE(gif.CreateIn(parent.hwnd, 7, RECT{30, 20, 130, 120}));
    gif.setVisible(true);
    POINT inChild{40, 50};
    ClientToScreen(gif.hwnd(), &inChild);
    ASSERT_TRUE(SetCursorPos(inChild.x, inChild.y));

    // The display may still deliver an older pointer motion after the warp, so each message is
    // checked against the cursor as it stood around its own sending, and sent again if it moved.
    const UINT messages[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                             WM_RBUTTONUP};
    for (UINT m : messages) {
        SCOPED_TRACE(m);
        for (int attempt = 0;; ++attempt) {
            POINT before{}, after{};
            GetCursorPos(&before);
            parent.mouse.clear();
            // The lParam of (1, 2) is not what the parent is expected to get; the test expects the
            // cursor position in the parent's client pixels, while wParam is expected unchanged.
            SendMessageW(gif.hwnd(), m, MK_LBUTTON | MK_SHIFT, MAKELPARAM(1, 2));
            GetCursorPos(&after);
            // A message is sent again at most five times. On the sixth attempt it is checked even
            // if the cursor moved.
            if ((before.x != after.x || before.y != after.y) && attempt < 5) continue;
            ScreenToClient(parent.hwnd, &after);
            ASSERT_EQ(parent.mouse.size(), 1u);
            EXPECT_EQ(parent.mouse[0].msg, m);
            EXPECT_EQ(parent.mouse[0].wp, WPARAM(MK_LBUTTON | MK_SHIFT));
            EXPECT_EQ(short(LOWORD(parent.mouse[0].lp)), after.x);
            EXPECT_EQ(short(HIWORD(parent.mouse[0].lp)), after.y);
            break;
        }
    }
}

TEST(GifWindow, AnEmbeddedGifComesBackThroughAFileBesideTheProgramAndGoesWithTheUnload) {
    Parent parent;
    const Fixture f = Fixtures().at(0);
    GifWindow source;
    ASSERT_TRUE(source.CreateIn(parent.hwnd, 7));
    ASSERT_TRUE(source.LoadGIF(FixturePath(f.name + ".gif")));
    // The source window writes its GIF into its own property store, and the second window then
    // reads that same store.
    source.control().WriteProperties(source.propertyStore());

    GifWindow restored;
    ASSERT_TRUE(restored.CreateIn(parent.hwnd, 8));
    ASSERT_TRUE(restored.control().ReadProperties(source.propertyStore()));
    ASSERT_TRUE(restored.control().gifTempFile());
    const std::string path = restored.control().gifFileName();
    Win32TempFiles files;
    std::string folder = files.appFolder();
    // rfind at position 0 is a starts-with test: the restored GIF's path must lie in the
    // application's folder and carry the "~tLV(" marker.
    EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
    EXPECT_NE(path.find("~tLV("), std::string::npos) << path;
    EXPECT_TRUE(files.exists(path));
    EXPECT_EQ(restored.gifFrameCount(), f.frames);
    SIZE a{}, b{};
    // Both windows are compared at their current frame with the readPixels output; equal vectors
    // mean equal sizes and pixels.
    EXPECT_EQ(Pixels(source, a), Pixels(restored, b));

    restored.UnloadGIF();
    // After UnloadGIF the temporary file is expected to be gone.
    EXPECT_FALSE(files.exists(path));
}

}  // namespace
}  // namespace lumvex::win
