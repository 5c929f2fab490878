#pragma once
// The e2e driver: starts the real lumvex.exe in the same Wine prefix and desktop, drives
// it as a user does (commands, keys, wheel, mouse, drops) and reads back what a user sees
// (window texts, rectangles, styles, menu states through the probe, files written).
// Never sleeps for a fixed time: every wait polls a condition with a deadline.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <cstdint>
#include <vector>

#include "win32/stats_channel.h"

namespace lumvex::e2e {

double NowMs();
// Polls `pred` until it holds or `timeoutMs` passes; keeps this thread's messages moving.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 10000, int pollMs = 10);

std::wstring W(const std::string& utf8);
std::string U8(const std::wstring& wide);

// ---- places ----
std::wstring DriverFolder();               // the folder of this test program
std::wstring ViewerExePath();              // the lumvex.exe of the same build
std::wstring DataFolder();                 // %APPDATA%\Lumvex as the viewer sees it
std::wstring SettingsPath();               // DataFolder() + \Set.ini
void RemoveTree(const std::wstring& path);  // deletes a folder with everything in it
// A fresh, empty data folder (the viewer then starts as on a first start).
void ResetDataFolder();
// A fresh data folder whose UTF-16 Set.ini holds Installed=1 and the given values
// ({"Set", "ZoomType", "1"}, ...), so that a case can start in any configuration.
struct IniValue {
    std::string section, key, value;
};
void WriteSettings(const std::vector<IniValue>& values);
// A value of Set.ini as the profile routines read it; "<missing>" when absent.
std::string ReadSetting(const std::string& section, const std::string& key);
std::string ReadFileBytes(const std::wstring& path);
// The names in a folder but "." and "..", each followed by a space: for comparing and for
// a failure's message.
std::string Listing(const std::wstring& folder);
// A per-user string value (REG_SZ); nothing when missing or not a string.
std::optional<std::wstring> ReadUserString(const std::wstring& key, const std::wstring& name = L"");
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// A fresh folder for a case's files under the temp folder, removed by its destructor.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    std::wstring path;
    std::wstring operator/(const std::wstring& name) const { return path + L"\\" + name; }
};
// A 24-bit BMP of w x h pixels: left half `left`, right half `right` (COLORREF values).
bool WriteBmp(const std::wstring& path, int w, int h, COLORREF left = RGB(200, 40, 40), COLORREF right = RGB(40, 40, 200));
// A 24-bit BMP of w x h pixels whose pixel (x, y), row 0 at the top, is color(x, y).
bool WriteBmpOf(const std::wstring& path, int w, int h, const std::function<COLORREF(int, int)>& color);
bool WriteBytes(const std::wstring& path, const std::string& bytes);

// ---- windows ----
std::wstring ClassOf(HWND h);
std::wstring TextOf(HWND h);  // WM_GETTEXT, across processes
DWORD PidOf(HWND h);
std::vector<HWND> Descendants(HWND parent);
HWND ChildById(HWND parent, int id);
HWND FindTopLevel(DWORD pid, const wchar_t* cls, const wchar_t* caption = nullptr);
RECT WindowRectOf(HWND h);
RECT ClientRectOnScreen(HWND h);

// Whether `w` holds the mouse capture of its thread (read across processes).
bool CapturedBy(HWND w);

// ---- the viewer process ----
std::wstring Quoted(const std::wstring& path);  // one command-line argument

class Viewer {
public:
    Viewer() = default;
    // Handed over whole: a copy would end the same process twice.
    Viewer(Viewer&& other) noexcept;
    Viewer& operator=(Viewer&&) = delete;
    ~Viewer();
    // Starts lumvex.exe with `args` (already quoted as needed) and waits until its main
    // window is visible with the initial title set. A failure says why: no process, the
    // process ended, no window, or a dialog in the way (and leaves a screenshot of it).
    // `timeoutMs` runs from the moment the viewer has started up and waits for input: a
    // start held up by the system (a service coming up late in a new prefix) is waited for.
    ::testing::AssertionResult Start(const std::wstring& args = L"", int timeoutMs = 20000);
    // What the last Start returned.
    ::testing::AssertionResult Started() const;
    // The program started by Start (the build's lumvex.exe unless a case copies it elsewhere).
    std::wstring exe = ViewerExePath();
    HWND Main() const { return main_; }
    DWORD Pid() const { return pi_.dwProcessId; }
    bool Running() const;
    // WM_CLOSE and wait for the process to end; returns its exit code.
    DWORD Close(int timeoutMs = 10000);
    bool WaitExit(int timeoutMs = 10000);
    // Until the viewer waits for input with nothing queued (a handler has fully ended) and
    // no open waiting for its decode.
    bool WaitIdle(int timeoutMs = 10000) const;
    bool OpenWaits() const;
    HWND Panel(int i) const;  // status panel i
    std::wstring PanelText(int i) const;
    HWND ImageBox() const;    // `IM`
    HWND ViewArea() const;
    // Waits until panel i shows `text`.
    bool WaitPanel(int i, const std::wstring& text, int timeoutMs = 10000) const;
    std::wstring Title() const;
    void PostCommand(int id) const;
    void PostSysCommand(WPARAM id) const;

private:
    std::string WhyNoWindow() const;

    PROCESS_INFORMATION pi_{};
    HWND main_ = nullptr;
    bool started_ = false;
    std::string failure_;  // why the last Start failed
};

// How a case starts its viewer. Every field has a default (hence the `{}`), so that a case
// names only the fields it sets without a missing-initializer warning.
struct Launch {
    // Set.ini values of an installed viewer (none: its defaults). An installed viewer, since
    // the first start opens the association dialog over the main window.
    std::vector<IniValue> settings{};
    // An empty data folder instead, as on the program's first start (`settings` unused).
    bool firstStart = false;
    // The data folder as the last viewer left it instead (`settings` unused).
    bool keepSettings = false;
    // A file or folder for the command line; none: the viewer opens nothing.
    std::wstring open{};
    std::wstring exe = ViewerExePath();
};
// Lays out a fresh data folder as `how` says and starts the viewer on it; the caller asserts
// Started() before driving it.
Viewer StartViewer(const Launch& how = {});

// What the viewer says of itself through its statistics message; -1 when it did not answer.
LRESULT AskStats(HWND main, win::StatsQuery q);

// ---- input ----
void PostKey(HWND h, UINT vk);
bool Foreground(HWND h, int timeoutMs = 5000);
UINT SendChord(std::initializer_list<WORD> keys);
bool MoveMouseTo(POINT screen, int timeoutMs = 3000);
// One absolute move event to a point other than the current one; waits until it is there.
bool MoveMouseDirect(POINT screen, int timeoutMs = 3000);
UINT SendMouseButton(DWORD downFlag, DWORD upFlag);
void SendMouseDown(DWORD flag);
void SendMouseUp(DWORD flag);
// Opens `files` on `target` as a drop: the DROPFILES block is written into the viewer's
// own memory, since a drop handle of this process means nothing there.
bool DropFiles(HWND target, const std::vector<std::wstring>& files, POINT clientPt);

// ---- menus, read in place by lvprobe.dll ----
class MenuProbe {
public:
    ~MenuProbe();
    bool Attach(HWND viewerWindow);
    // One line per item: "pos:id=N[ separator][ checked][ grayed][ radio][ default]|caption".
    std::wstring MenuBar(HWND w);
    std::wstring SystemMenu(HWND w);
    std::wstring PopupMenu(HWND viewerWindow, HWND popupWindow);
    // One line per tooltip tool of the viewer: "id=N|text" (N: the tool window's id).
    std::wstring Tooltips(HWND viewerWindow);
    // The dump line of the item with command id `id`, or "" when absent.
    static std::wstring Line(const std::wstring& dump, unsigned id);

private:
    std::wstring Dump(HWND w, LPARAM what);
    HMODULE dll_ = nullptr;
    HHOOK hook_ = nullptr;
    HANDLE map_ = nullptr;
    LONG* shared_ = nullptr;
};

// ---- pictures ----
// What a screen rectangle shows (all of the screen when empty), 32-bit pixels row by row.
std::vector<uint32_t> CaptureScreen(RECT r = {0, 0, 0, 0});
// The same rectangle saved as a BMP file.
bool SaveScreenBmp(const std::wstring& path, RECT r = {0, 0, 0, 0});
// A folder beside the test program for pictures a run leaves to be looked at (created).
std::wstring ArtefactFolder();

}  // namespace lumvex::e2e

namespace lumvex::e2e {
// The colour of one screen pixel as the screen shows it.
COLORREF ScreenPixel(POINT screen);
}  // namespace lumvex::e2e
