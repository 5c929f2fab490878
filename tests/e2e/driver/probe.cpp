// lvprobe.dll — loaded into the viewer by a WH_GETMESSAGE hook that the test driver sets
// on the viewer's UI thread. Menus of another process cannot be read under Wine, so the
// probe reads them in place and hands a text dump back through shared memory.
//
// The driver posts the registered message "LUMVEX_PROBE" to a viewer window with
// wParam = the driver's process id and lParam = what to dump:
//   0: the window's menu bar, 1: its system menu, 2: the texts of every tool of the
//   process's tooltip windows, otherwise: the HWND of a pop-up menu window.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {
const UINT kProbeMessage = RegisterWindowMessageW(L"LUMVEX_PROBE");

void DumpMenu(HMENU m, std::wstring& out, int depth) {
    int n = GetMenuItemCount(m);
    UINT def = GetMenuDefaultItem(m, TRUE, 0);
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = L"";
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE;
        mi.dwTypeData = text;
        mi.cch = 255;
        if (!GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &mi)) continue;
        wchar_t line[512];
        swprintf(line, 512, L"%*ls%u:id=%u%ls%ls%ls%ls%ls|%ls\n", depth * 2, L"", i, mi.wID,
                 (mi.fType & MFT_SEPARATOR) ? L" separator" : L"", (mi.fState & MFS_CHECKED) ? L" checked" : L"",
                 (mi.fState & MFS_GRAYED) ? L" grayed" : L"", (mi.fType & MFT_RADIOCHECK) ? L" radio" : L"",
                 (def != static_cast<UINT>(-1) && def == static_cast<UINT>(i)) ? L" default" : L"", text);
        out += line;
        if (mi.hSubMenu) DumpMenu(mi.hSubMenu, out, depth + 1);
    }
}

// One line per tool: "id=<control id of the tool's window>|text". Tooltip texts live in
// the tooltip window's own process, so they are read here.
BOOL CALLBACK DumpTooltipWindow(HWND w, LPARAM out) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    if (pid != GetCurrentProcessId() || lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0) return TRUE;
    const int n = static_cast<int>(SendMessageW(w, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[512] = L"";
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.lpszText = text;
        if (!SendMessageW(w, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti))) continue;
        const int id = (ti.uFlags & TTF_IDISHWND) ? GetDlgCtrlID(reinterpret_cast<HWND>(ti.uId)) : static_cast<int>(ti.uId);
        wchar_t line[600];
        swprintf(line, 600, L"id=%d|%ls\n", id, text);
        *reinterpret_cast<std::wstring*>(out) += line;
    }
    return TRUE;
}

void Reply(DWORD driverPid, const std::wstring& text) {
    wchar_t name[64];
    swprintf(name, 64, L"Local\\LumvexProbe.%lu", driverPid);
    HANDLE map = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (!map) return;
    if (auto* p = static_cast<LONG*>(MapViewOfFile(map, FILE_MAP_WRITE, 0, 0, 0))) {
        auto* dst = reinterpret_cast<wchar_t*>(p + 2);
        size_t n = text.size() < 60000 ? text.size() : 60000;
        memcpy(dst, text.data(), n * sizeof(wchar_t));
        dst[n] = 0;
        InterlockedIncrement(p);  // the sequence number last: the driver polls it
        UnmapViewOfFile(p);
    }
    CloseHandle(map);
}
}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK LumvexProbeHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && wp == PM_REMOVE) {
        MSG* m = reinterpret_cast<MSG*>(lp);
        if (m->message == kProbeMessage) {
            HMENU menu = nullptr;
            if (m->lParam == 2) {
                std::wstring out;
                EnumWindows(DumpTooltipWindow, reinterpret_cast<LPARAM>(&out));
                Reply(static_cast<DWORD>(m->wParam), out.empty() ? L"<no tooltips>" : out);
                m->message = WM_NULL;
                return CallNextHookEx(nullptr, code, wp, lp);
            }
            if (m->lParam == 0) menu = GetMenu(m->hwnd);
            else if (m->lParam == 1) menu = GetSystemMenu(m->hwnd, FALSE);
            else menu = reinterpret_cast<HMENU>(SendMessageW(reinterpret_cast<HWND>(m->lParam), 0x01E1 /*MN_GETHMENU*/, 0, 0));
            std::wstring out;
            if (menu) DumpMenu(menu, out, 0);
            else out = L"<no menu>";
            Reply(static_cast<DWORD>(m->wParam), out);
            m->message = WM_NULL;
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
