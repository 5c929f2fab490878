#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "win32/gdi_util.h"
#include "win32/gif_window.h"
#include "win32/image_box.h"
#include "win32/ole_picture.h"
#include "win32/selection_surface_win32.h"

namespace lumvex::win {
namespace {

// The colour of picture pixel (x, y): every pixel its own.
uint32_t Shade(int x, int y) { return uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 | uint32_t((x + y) & 0xFF); }

PicturePtr PatternPicture(int w, int h) {
    window_dc screen(nullptr);
    void* bits = nullptr;
    unique_bitmap dib = CreateTopDownDib(screen.get(), w, h, 32, &bits);
    if (!dib || !bits) return nullptr;
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = Shade(x, y);
    GdiFlush();
    return PictureFromBitmap(dib.release());
}

struct Host {
    Host() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SelectionSurfaceTestHost";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, 200,
                               150, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~Host() { DestroyWindow(hwnd); }
    HWND hwnd = nullptr;
};

// The box reads what it draws, at the picture's own size and stretched, never the frame;
// with the animation window showing it is that window's image that counts.
TEST(SelectionSurface, ReadsWhatTheBoxDrawsWithoutTheFrame) {
    Host host;
    ImageBox box;
    ASSERT_TRUE(box.CreateIn(host.hwnd, 1));
    GifWindow gif;
    ASSERT_TRUE(gif.CreateIn(box.hwnd(), 2));
    SetWindowPos(box.hwnd(), nullptr, 0, 0, 64, 48, SWP_NOZORDER | SWP_SHOWWINDOW);
    const PicturePtr picture = PatternPicture(64, 48);
    ASSERT_TRUE(picture);
    box.SetPicture(picture);
    Win32SelectionSurface surface(box, gif);

    const PixelRect rect{10, 5, 20, 12};
    surface.showFrame(rect, true);
    UpdateWindow(box.hwnd());
    Raster r = surface.displayedPixels(rect);
    ASSERT_EQ(r.width, 20);
    ASSERT_EQ(r.height, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(r.at(x, y), 0xFF000000u | Shade(10 + x, 5 + y)) << x << "," << y;

    // Stretched to twice its size into the box's own bitmap: the read is what the screen
    // shows once the frame is gone, and stays so while the frame is drawn.
    SetWindowPos(box.hwnd(), nullptr, 0, 0, 128, 96, SWP_NOZORDER);
    box.DrawStretched(picture, RECT{0, 0, 128, 96});
    surface.hideFrame();
    UpdateWindow(box.hwnd());
    const Raster stretched = surface.displayedPixels({0, 0, 128, 96});
    ASSERT_EQ(stretched.argb.size(), size_t(128 * 96));
    POINT origin{0, 0};
    ClientToScreen(box.hwnd(), &origin);
    auto screen = [&] {
        window_dc dc(nullptr);
        void* bits = nullptr;
        unique_bitmap dib = CreateTopDownDib(dc.get(), 128, 96, 32, &bits);
        unique_mem_dc mem(CreateCompatibleDC(dc.get()));
        std::vector<uint32_t> px(size_t(128 * 96));
        if (!dib || !bits || !mem) return px;
        {
            scoped_select sel(mem.get(), dib.get());
            BitBlt(mem.get(), 0, 0, 128, 96, dc.get(), origin.x, origin.y, SRCCOPY);
            GdiFlush();
        }
        const auto* p = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | (p[i] & 0x00FFFFFFu);
        return px;
    };
    // The screen shows a window's drawing a moment after it was made (a newly shown window
    // is mapped by the display server in its own time): wait for it, bounded.
    auto screenComesTo = [&](bool same) {
        const DWORD deadline = GetTickCount() + 5000;
        for (;;) {
            if ((screen() == stretched.argb) == same) return true;
            if (int(GetTickCount() - deadline) > 0) return false;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    };
    EXPECT_TRUE(screenComesTo(true)) << "the screen shows what the box read";
    surface.showFrame({20, 20, 30, 30}, true);
    UpdateWindow(box.hwnd());
    EXPECT_TRUE(screenComesTo(false)) << "the frame shows on the screen";
    EXPECT_EQ(surface.displayedPixels({0, 0, 128, 96}).argb, stretched.argb) << "and is never read";

    EXPECT_TRUE(surface.displayedPixels({100, 80, 40, 40}).empty()) << "past the box's edge";
    EXPECT_TRUE(surface.displayedPixels({5, 5, 0, 7}).empty());

    // The animation window covers the box: its (empty, white) image is what shows.
    gif.control().setBackColor(0xFFFFFF);
    gif.move({0, 0, 128, 96});
    gif.setVisible(true);
    r = surface.displayedPixels({4, 4, 8, 8});
    ASSERT_EQ(r.argb.size(), 64u);
    for (uint32_t p : r.argb) EXPECT_EQ(p, r.argb[0]);
    surface.hideFrame();
}

}  // namespace
}  // namespace lumvex::win
