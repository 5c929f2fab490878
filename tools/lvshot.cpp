// lvshot.exe — for a person on a machine without a screen: waits until the viewer's main
// window is up and idle, then saves the whole (virtual) screen as a BMP file.
//   lvshot.exe OUT.bmp [TIMEOUT_MS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "win32/gdi_util.h"
#include "win32/handles.h"

namespace {

using namespace lumvex::win;

HWND FindViewer() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            wchar_t cls[64] = L"";
            GetClassNameW(h, cls, 64);
            if (IsWindowVisible(h) && wcscmp(cls, L"LumvexMain") == 0) {
                *reinterpret_cast<HWND*>(lp) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool SaveScreen(const wchar_t* path) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    window_dc screen(nullptr);
    unique_mem_dc mem(CreateCompatibleDC(screen.get()));
    void* bits = nullptr;
    unique_bitmap bmp = CreateTopDownDib(screen.get(), w, h, 24, &bits);
    {
        scoped_select keep(mem.get(), bmp.get());
        BitBlt(mem.get(), 0, 0, w, h, screen.get(), 0, 0, SRCCOPY | CAPTUREBLT);
    }
    const DWORD stride = DWORD((w * 3 + 3) & ~3), size = stride * DWORD(h);
    const BITMAPINFOHEADER bih{sizeof bih, w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    BITMAPFILEHEADER fh{0x4D42, DWORD(sizeof fh + sizeof bih + size), 0, 0, DWORD(sizeof fh + sizeof bih)};
    unique_file f(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const bool ok = f && bits;
    if (ok) {
        DWORD wr;
        WriteFile(f.get(), &fh, sizeof fh, &wr, nullptr);
        WriteFile(f.get(), &bih, sizeof bih, &wr, nullptr);
        WriteFile(f.get(), bits, size, &wr, nullptr);
    }
    return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: lvshot OUT.bmp [TIMEOUT_MS]\n");
        return 2;
    }
    const DWORD timeout = argc > 2 ? DWORD(_wtoi(argv[2])) : 30000;
    const ULONGLONG end = GetTickCount64() + timeout;
    HWND viewer = nullptr;
    while (!(viewer = FindViewer())) {
        if (GetTickCount64() > end) return 1;
        Sleep(50);
    }
    // Idle twice in a row: the open, its paint and the deferred neighbour loads are done.
    for (int idle = 0; idle < 2 && GetTickCount64() < end;) {
        DWORD_PTR r;
        idle = SendMessageTimeoutW(viewer, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &r) ? idle + 1 : 0;
        RedrawWindow(viewer, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        Sleep(100);
    }
    return SaveScreen(argv[1]) ? 0 : 1;
}
