// High DPI: the real viewer's chrome at the screen's DPI, and a move to a monitor of another
// DPI as the system tells it (WM_DPICHANGED). The suite runs these cases at 96 dpi with the
// others and again in Wine prefixes of their own at 144 and 192 dpi.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver/command_ids.h"
#include "driver/driver.h"
#include "driver/fault_drive.h"

namespace lumvex::e2e {
namespace {

constexpr int kToolbarId = 900, kFileIconId = 904, kButtonId = 2000, kSplitId = 1100, kPathPanel = 4;

// What the window shows at each DPI, in pixels: the designed 96-dpi sizes times dpi / 96.
struct Chrome {
    int dpi;
    int toolbarH, statusH;  // the strips
    int buttonW, buttonH, lastButtonLeft;
    int splitW, splitH;
    int smallIcon;  // the path panel's file icon
};
constexpr Chrome kChrome[] = {
    {96, 25, 20, 21, 20, 384, 2, 21, 16},
    {144, 38, 30, 32, 30, 576, 3, 32, 24},
    {192, 50, 40, 42, 40, 768, 4, 42, 32},
};

const Chrome* ChromeAt(int dpi) {
    for (const Chrome& c : kChrome)
        if (c.dpi == dpi) return &c;
    return nullptr;
}

int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return dpi;
}

SIZE ClientSize(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return {r.right, r.bottom};
}

// Where `child` sits in its parent's client area.
POINT PlaceIn(HWND child) {
    RECT r = WindowRectOf(child);
    POINT p{r.left, r.top};
    ScreenToClient(GetParent(child), &p);
    return p;
}

// The sizes a window of `dpi` must show, each failure naming what differs.
void ExpectChrome(const Viewer& v, const Chrome& c) {
    SCOPED_TRACE("at " + std::to_string(c.dpi) + " dpi");
    HWND toolbar = ChildById(v.Main(), kToolbarId);
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(ClientSize(toolbar).cy, c.toolbarH);
    EXPECT_EQ(ClientSize(GetParent(v.Panel(0))).cy, c.statusH);
    for (int i : {0, 14}) {
        HWND b = ChildById(v.Main(), kButtonId + i);
        ASSERT_TRUE(b) << "button " << i;
        EXPECT_EQ(ClientSize(b).cx, c.buttonW) << "button " << i;
        EXPECT_EQ(ClientSize(b).cy, c.buttonH) << "button " << i;
    }
    EXPECT_EQ(PlaceIn(ChildById(v.Main(), kButtonId + 14)).x, c.lastButtonLeft);
    HWND split = ChildById(v.Main(), kSplitId);
    ASSERT_TRUE(split);
    EXPECT_EQ(ClientSize(split).cx, c.splitW);
    EXPECT_EQ(ClientSize(split).cy, c.splitH);
    HWND icon = ChildById(v.Main(), kFileIconId);
    ASSERT_TRUE(icon);
    EXPECT_EQ(ClientSize(icon).cx, c.smallIcon);
    // The path panel reaches the window's right edge, and the viewing area fills what the
    // strips leave to the pixel.
    HWND path = v.Panel(kPathPanel);
    EXPECT_EQ(PlaceIn(path).x + ClientSize(path).cx, ClientSize(GetParent(path)).cx);
    const SIZE client = ClientSize(v.Main());
    const POINT area = PlaceIn(v.ViewArea());
    EXPECT_EQ(area.y + ClientSize(v.ViewArea()).cy + c.statusH, client.cy);
}

// A short path whose file the case writes and removes.
struct ShortPathPicture {
    ShortPathPicture() {
        CreateDirectoryW(L"C:\\lvdpi", nullptr);
        ok = WriteBmp(path, 480, 300);
    }
    ~ShortPathPicture() { RemoveTree(L"C:\\lvdpi"); }
    std::wstring path = L"C:\\lvdpi\\sun.bmp";
    bool ok = false;
};

// Sends WM_DPICHANGED as the system would: the new DPI in both halves of wParam and a
// pointer to the suggested rectangle, which must lie in the viewer's own memory.
bool SendDpiChanged(const Viewer& v, int dpi, RECT suggested) {
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, v.Pid());
    if (!process) return false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    bool sent = remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
    DWORD_PTR result = 0;
    if (sent)
        sent = SendMessageTimeoutW(v.Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote),
                                   SMTO_ABORTIFHUNG, 10000, &result) != 0;
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return sent;
}

TEST(HighDpi, ChromeIsScaledAndAShortPathShowsWhole) {
    const Chrome* c = ChromeAt(ScreenDpi());
    if (!c) GTEST_SKIP() << "no sizes known for a screen of " << ScreenDpi() << " dpi";
    ShortPathPicture picture;
    ASSERT_TRUE(picture.ok);
    Viewer v = StartViewer({.open = picture.path});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(WaitUntil([&] { return v.PanelText(kPathPanel).find(picture.path) != std::wstring::npos; }))
        << "path panel: " << U8(v.PanelText(kPathPanel));
    ASSERT_TRUE(v.WaitIdle());
    ExpectChrome(v, *c);

    // The whole path fits beside the icon, measured in the system's message font, which the
    // viewer uses at the screen's DPI.
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
    HFONT font = CreateFontIndirectW(&ncm.lfMessageFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring text = v.PanelText(kPathPanel);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    EXPECT_GT(ClientSize(v.Panel(kPathPanel)).cx, c->smallIcon + extent.cx) << "the path is cut off";

    const std::wstring shot = ArtefactFolder() + L"\\dpi-" + std::to_wstring(c->dpi) + L".bmp";
    EXPECT_TRUE(SaveScreenBmp(shot, WindowRectOf(v.Main())));
    std::printf("window at %d dpi: %ls\n", c->dpi, shot.c_str());
}

// A picture is its own pixels at every DPI: the 480 x 300 photo reads "480x300 JPEG" at
// "100%" in a 480 x 300 box, and a bitmap of known pixels shows every one of them unchanged,
// so what the screen shows is what it shows at 96 dpi.
TEST(HighDpi, PicturesShowTheirOwnPixelsAtOneHundredPercent) {
    TempFolder dir;
    const std::wstring photo = dir / L"a.jpg", bitmap = dir / L"b.bmp";
    ASSERT_TRUE(CopyFileW((ThroughZ(LUMVEX_SAMPLES_DIR) + L"\\黄昏.jpg").c_str(), photo.c_str(), FALSE));
    const auto colour = [](int x, int y) { return RGB((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255); };
    ASSERT_TRUE(WriteBmpOf(bitmap, 480, 300, colour));
    Viewer v = StartViewer({.open = photo});
    ASSERT_TRUE(v.Started());
    struct Case {
        const wchar_t* size;
        bool exact;
    };
    int step = 0;
    for (const Case& c : {Case{L"480x300 JPEG", false}, Case{L"480x300 BMP", true}}) {
        SCOPED_TRACE(U8(c.size) + " at " + std::to_string(ScreenDpi()) + " dpi");
        if (step++) v.PostCommand(cmd::Next);
        ASSERT_TRUE(WaitUntil([&] { return v.PanelText(2) == c.size && v.PanelText(5).rfind(L"载入于", 0) == 0; }, 20000))
            << U8(v.PanelText(2)) << " / " << U8(v.PanelText(5));
        ASSERT_TRUE(v.WaitIdle());
        EXPECT_EQ(v.PanelText(1), L"100%");
        const RECT im = WindowRectOf(v.ImageBox());
        EXPECT_EQ(im.right - im.left, 480);
        EXPECT_EQ(im.bottom - im.top, 300);
        if (!c.exact) continue;
        const std::vector<uint32_t> shown = CaptureScreen(im);
        ASSERT_EQ(shown.size(), size_t(480) * 300);
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 480; ++x) {
                const COLORREF want = colour(x, y);
                const uint32_t got = shown[size_t(y) * 480 + x] & 0xFFFFFF;
                differ += got != ((uint32_t(GetRValue(want)) << 16) | (uint32_t(GetGValue(want)) << 8) | GetBValue(want));
            }
        EXPECT_EQ(differ, 0) << "pixels on screen that are not the file's";
    }
}

// Moving to a monitor of another DPI: the window takes the suggested rectangle and lays its
// chrome out for the new DPI; moving back gives the old layout again.
TEST(HighDpi, DpiChangedLaysTheWindowOutForTheNewDpi) {
    const int screenDpi = ScreenDpi();
    const Chrome* here = ChromeAt(screenDpi);
    if (!here) GTEST_SKIP() << "no sizes known for a screen of " << screenDpi << " dpi";
    const Chrome& there = *ChromeAt(screenDpi == 192 ? 96 : 192);
    ShortPathPicture picture;
    ASSERT_TRUE(picture.ok);
    Viewer v = StartViewer({.open = picture.path});
    ASSERT_TRUE(v.Started());
    ASSERT_TRUE(v.WaitIdle());
    const RECT before = WindowRectOf(v.Main());

    // Larger than the smallest window at 192 dpi (720 x 320) and wide enough for every panel.
    const RECT suggested{20, 10, 20 + 1000, 10 + 640};
    ASSERT_TRUE(SendDpiChanged(v, there.dpi, suggested));
    ASSERT_TRUE(v.WaitIdle());
    const RECT now = WindowRectOf(v.Main());
    EXPECT_TRUE(EqualRect(&now, &suggested)) << now.left << "," << now.top << " " << now.right - now.left << "x"
                                             << now.bottom - now.top;
    ExpectChrome(v, there);

    ASSERT_TRUE(SendDpiChanged(v, screenDpi, before));
    ASSERT_TRUE(v.WaitIdle());
    ExpectChrome(v, *here);
}

}  // namespace
}  // namespace lumvex::e2e
