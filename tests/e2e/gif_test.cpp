// Animated GIFs in the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

// A GIF of solid-colour frames, w x h, from a four-colour table. Its LZW data is written
// as literal codes with a clear code after every two, so the code width never grows.
std::string SolidGif(int w, int h, const std::vector<int>& frameColours, int delayCs, int loops) {
    auto le16 = [](std::string& s, int v) {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
    };
    std::string g = "GIF89a";
    le16(g, w);
    le16(g, h);
    g += char(0x81);  // global table of 4 entries
    g += char(0);
    g += char(0);
    const unsigned char table[12] = {255, 0, 0, 0, 160, 0, 0, 0, 255, 255, 255, 0};  // red, green, blue, yellow
    g.append(reinterpret_cast<const char*>(table), 12);
    if (loops >= 0) {
        g += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
        le16(g, loops);
        g += char(0);
    }
    for (int colour : frameColours) {
        g += "\x21\xF9\x04";
        g += char(0x04);  // disposal 1, no transparency
        le16(g, delayCs);
        g += char(0);
        g += char(0);
        g += char(0x2C);
        le16(g, 0);
        le16(g, 0);
        le16(g, w);
        le16(g, h);
        g += char(0);
        g += char(2);  // minimum code size
        std::string data;
        unsigned bits = 0;
        int nbits = 0;
        auto put = [&](int code) {
            bits |= unsigned(code) << nbits;
            nbits += 3;
            while (nbits >= 8) {
                data += char(bits & 0xFF);
                bits >>= 8;
                nbits -= 8;
            }
        };
        for (int i = 0; i < w * h; ++i) {
            if (i % 2 == 0) put(4);  // clear
            put(colour);
        }
        put(5);  // end
        if (nbits) data += char(bits & 0xFF);
        for (size_t at = 0; at < data.size(); at += 255) {
            size_t n = std::min<size_t>(255, data.size() - at);
            g += char(n);
            g.append(data, at, n);
        }
        g += char(0);
    }
    g += char(0x3B);
    return g;
}

COLORREF CentreColour(HWND w) {
    RECT r = WindowRectOf(w);
    return ScreenPixel({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The picture at the centre of a window, followed from one capture to the next. Under load
// a short frame can come and go between two captures, so the cases wait on changes between
// captures, never on seeing a given frame while it plays.
struct CentreWatch {
    explicit CentreWatch(HWND w) : window(w) {}
    // Captures again; true when the picture differs from the last capture.
    bool Changed() {
        const COLORREF now = CentreColour(window);
        if (now == last) return false;
        previous = last;
        last = now;
        changedAt = NowMs();
        return true;
    }
    HWND window;
    COLORREF previous = CLR_INVALID, last = CLR_INVALID;
    double changedAt = NowMs();
};

TEST(Gif, AnimatedGifPlaysAndShowsItsFrameCount) {
    TempFolder dir;
    ASSERT_TRUE(WriteBytes(dir / L"anim.gif", SolidGif(40, 30, {0, 1, 2}, 10, 0)));
    Viewer v = StartViewer({.open = dir / L"anim.gif"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(2, L"40x30 [3帧] GIF")) << U8(v.PanelText(2));
    // It plays: one capture shows a frame, the next another one.
    const std::vector<COLORREF> frames = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    const auto isFrame = [&](COLORREF c) { return std::find(frames.begin(), frames.end(), c) != frames.end(); };
    CentreWatch picture(v.ImageBox());
    EXPECT_TRUE(WaitUntil([&] { return picture.Changed() && isFrame(picture.previous) && isFrame(picture.last); }))
        << std::hex << picture.previous << " then " << picture.last;
}

TEST(Gif, LoopCountTwoStopsOnItsLastFrame) {
    TempFolder dir;
    ASSERT_TRUE(WriteBytes(dir / L"twice.gif", SolidGif(40, 30, {0, 1, 3}, 5, 2)));
    Viewer v = StartViewer({.open = dir / L"twice.gif"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(2, L"40x30 [3帧] GIF"));
    // Two passes of 50 ms frames may be over before the first capture. The run has ended
    // once the picture shows the last frame and has not changed for a second, several
    // passes long: a GIF that kept looping, or never played, does not get there.
    const COLORREF yellow = RGB(255, 255, 0);
    CentreWatch picture(v.ImageBox());
    EXPECT_TRUE(WaitUntil(
        [&] {
            picture.Changed();
            return picture.last == yellow && NowMs() - picture.changedAt >= 1000;
        },
        20000))
        << std::hex << picture.last;
}

TEST(Gif, StillImageAfterAGifHidesTheControl) {
    TempFolder dir;
    ASSERT_TRUE(WriteBytes(dir / L"a.gif", SolidGif(40, 30, {0, 1}, 10, 0)));
    ASSERT_TRUE(WriteBmp(dir / L"b.bmp", 40, 30, RGB(10, 20, 30), RGB(10, 20, 30)));
    Viewer v = StartViewer({.open = dir / L"a.gif"});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitPanel(2, L"40x30 [2帧] GIF"));
    HWND gif = ChildById(v.Main(), 905);
    ASSERT_NE(gif, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(gif) != FALSE; }));
    PostKey(v.Main(), VK_NEXT);
    ASSERT_TRUE(v.WaitPanel(2, L"40x30 BMP"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(gif); }));
    EXPECT_TRUE(WaitUntil([&] { return CentreColour(v.ImageBox()) == RGB(10, 20, 30); }));
}

}  // namespace
}  // namespace lumvex::e2e
