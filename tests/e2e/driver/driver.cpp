/*
 * Gives the e2e tests a driver for a real viewer process. It starts the viewer, finds its main
 * window and waits until that window answers and no open is still waiting for its decode. It reads
 * panels by their control ids, sends commands, keys, mouse input and file drops, writes scratch
 * files, settings and bitmaps, and captures the screen. `Viewer` owns the process handles, the
 * found main window and the failure text, and `Start` must find `main_` before the panel, idle and
 * command calls have anything to work on. `MenuProbe` must be attached with `Attach` before any
 * `Dump` call can get an answer through the shared mapping.
 */
#include "driver/driver.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "win32/file_system_win32.h"
#include "win32/gdi_util.h"
#include "win32/handles.h"
#include "win32/text_conv.h"

namespace lumvex::e2e {

// The performance-counter frequency is read once, by the static initializer. Only differences
// between two calls mean anything, because the counter's origin is arbitrary.
double NowMs() {
    static const LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return 1000.0 * double(c.QuadPart) / double(freq.QuadPart);
}

// The predicate is checked before the deadline, so a predicate that already holds returns true
// even with a zero timeout. The last check falls at or just after the deadline. Between checks,
// this thread's own messages are dispatched, so windows and hooks owned by the driver thread keep
// being served while it waits.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs, int pollMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
        if (pred()) return true;
        if (NowMs() > end) return false;
        // With no handles, this acts as a sleep of `pollMs` that ends early as soon as input
        // reaches this thread's queue.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(pollMs), QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
}

std::wstring W(const std::string& utf8) { return win::Wide(utf8); }

std::string U8(const std::wstring& wide) { return win::Utf8(wide); }

std::wstring DriverFolder() { return win::ProgramFolder(); }

std::wstring ViewerExePath() {
    // build/<tree>/tests/e2e/lumvex_e2e.exe -> build/<tree>/src/win32/lumvex.exe
    std::wstring d = DriverFolder();
    // Each `rfind` drops the last path component, so the two calls climb from the driver's folder
    // to the build tree's root. A trailing backslash on the folder would use up one of the two
    // steps.
    std::wstring root = d.substr(0, d.rfind(L'\\'));
    root = root.substr(0, root.rfind(L'\\'));
    return root + L"\\src\\win32\\lumvex.exe";
}

std::wstring DataFolder() {
    wchar_t p[MAX_PATH] = L"";
    // The last argument asks the shell to create the roaming AppData folder if it does not exist
    // yet.
    SHGetSpecialFolderPathW(nullptr, p, CSIDL_APPDATA, TRUE);
    return std::wstring(p) + L"\\Lumvex";
}

std::wstring SettingsPath() { return DataFolder() + L"\\Set.ini"; }

// Removes depth first, so a folder is only deleted after everything inside it is gone. Attributes
// are reset before deleting, so read-only entries go too. Every failure is ignored, including a
// path that does not exist.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW fd;
    if (win::unique_find h{FindFirstFileW((path + L"\\*").c_str(), &fd)}) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring full = path + L"\\" + name;
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(full);
            else DeleteFileW(full.c_str());
        } while (FindNextFileW(h.get(), &fd));
    }
    RemoveDirectoryW(path.c_str());
}

void ResetDataFolder() { RemoveTree(DataFolder()); }

// The whole data folder is wiped first, so no earlier case's settings or files leak into this one.
// The private-profile calls only write Unicode to an INI that already begins with the UTF-16LE
// byte-order mark, which keeps non-ASCII values intact. `Installed=1` is written before the case's
// values, so a case can still override it.
void WriteSettings(const std::vector<IniValue>& values) {
    ResetDataFolder();
    CreateDirectoryW(DataFolder().c_str(), nullptr);
    HANDLE f = CreateFileW(SettingsPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    const unsigned char bom[2] = {0xFF, 0xFE};
    DWORD w = 0;
    WriteFile(f, bom, 2, &w, nullptr);
    CloseHandle(f);
    WritePrivateProfileStringW(L"Install", L"Installed", L"1", SettingsPath().c_str());
    for (const IniValue& v : values)
        WritePrivateProfileStringW(W(v.section).c_str(), W(v.key).c_str(), W(v.value).c_str(), SettingsPath().c_str());
}

std::string ReadSetting(const std::string& section, const std::string& key) {
    wchar_t buf[4096] = L"";
    // The `<missing>` default lets a case tell an absent key from one set to an empty value.
    // Values longer than 4095 characters come back cut short.
    GetPrivateProfileStringW(W(section).c_str(), W(key).c_str(), L"<missing>", buf, 4096, SettingsPath().c_str());
    return U8(buf);
}

std::optional<std::wstring> ReadUserString(const std::wstring& key, const std::wstring& name) {
    wchar_t buf[2048];
    DWORD size = sizeof buf;
    // An empty name reads the key's default value. `size` is in bytes. A value of another type, or
    // one too big for the buffer, makes the call fail, and the caller gets nullopt.
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ, nullptr, buf,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buf);
}

std::string ReadFileBytes(const std::wstring& path) {
    // Sharing read and write lets a file be read while the viewer still holds it open. A missing
    // file gives an empty string, just like an empty file does.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
    CloseHandle(f);
    return out;
}

std::string Listing(const std::wstring& folder) {
    std::string names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        // Every name that starts with a dot is skipped, not only `.` and `..`. Each name is
        // followed by a space, so "a.jpg b.bmp " is a typical result.
        if (fd.cFileName[0] != L'.') names += U8(fd.cFileName) + " ";
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file. The result is true only when every byte was
    // written.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(f);
    return ok;
}

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, base);
    static int counter = 0;
    // The process id together with the per-process counter keeps folders apart across cases and
    // across driver runs. The `RemoveTree` call first clears anything left by an earlier run that
    // had the same pid.
    path = std::wstring(base) + L"lumvex-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    RemoveTree(path);
    CreateDirectoryW(path.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(path); }

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    // Same contract as `WriteFileBytes`: the file is created or truncated, and success means every
    // byte was written.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD w = 0;
    bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &w, nullptr) && w == bytes.size();
    CloseHandle(f);
    return ok;
}

bool WriteBmp(const std::wstring& path, int w, int h, COLORREF left, COLORREF right) {
    // Splits the picture at column w / 2. For w = 5, columns 0–1 get `left` and columns 2–4 get
    // `right`.
    return WriteBmpOf(path, w, h, [&](int x, int) { return x < w / 2 ? left : right; });
}

bool WriteBmpOf(const std::wstring& path, int w, int h, const std::function<COLORREF(int, int)>& color) {
    // Each 24-bit row is padded up to a multiple of four bytes. For w = 5, 15 bytes round up to
    // 16.
    const int stride = (w * 3 + 3) & ~3;
    std::string bits(size_t(stride) * size_t(h), '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The callback still sees (0, 0) as the top-left pixel, because file row 0 holds
            // picture row h − 1.
            const COLORREF c = color(x, h - 1 - y);  // rows bottom-up
            char* p = &bits[size_t(y) * stride + size_t(x) * 3];
            // A 24-bit BMP stores each pixel as blue, green, red, the reverse of the COLORREF
            // channel order.
            p[0] = char(GetBValue(c));
            p[1] = char(GetGValue(c));
            p[2] = char(GetRValue(c));
        }
    BITMAPINFOHEADER bih{sizeof bih, w, h, 1, 24, BI_RGB, DWORD(bits.size()), 2835, 2835, 0, 0};
    // The pixel data begins right after the two headers, since a 24-bit bitmap carries no palette.
    BITMAPFILEHEADER bfh{0x4D42, DWORD(sizeof bfh + sizeof bih + bits.size()), 0, 0, DWORD(sizeof bfh + sizeof bih)};
    std::string out(reinterpret_cast<const char*>(&bfh), sizeof bfh);
    out.append(reinterpret_cast<const char*>(&bih), sizeof bih);
    out += bits;
    return WriteBytes(path, out);
}

std::wstring ClassOf(HWND h) {
    wchar_t b[256] = L"";
    GetClassNameW(h, b, 256);
    return b;
}

std::wstring TextOf(HWND h) {
    DWORD_PTR len = 0;
    // The timeout keeps a hung viewer from blocking the driver. A failed length query reads as the
    // text `<timeout>`, which no real title or panel is expected to equal.
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 3000, &len)) return L"<timeout>";
    std::wstring s(len + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(h, WM_GETTEXT, len + 1, reinterpret_cast<LPARAM>(s.data()), SMTO_ABORTIFHUNG, 3000, &got);
    // Keeps only the characters actually copied. This drops the terminator, and it also handles
    // text that got shorter between the two messages.
    s.resize(got);
    return s;
}

DWORD PidOf(HWND h) {
    DWORD p = 0;
    GetWindowThreadProcessId(h, &p);
    return p;
}

std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> v;
    // EnumChildWindows visits every descendant, not only direct children. The captureless lambda
    // converts to the plain callback type it needs.
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&v));
    return v;
}

HWND ChildById(HWND parent, int id) {
    // The first window with the id, in enumeration order, wins. The result is nullptr when no
    // descendant has it.
    for (HWND h : Descendants(parent))
        if (GetDlgCtrlID(h) == id) return h;
    return nullptr;
}

HWND FindTopLevel(DWORD pid, const wchar_t* cls, const wchar_t* caption) {
    struct Ctx {
        DWORD pid;
        const wchar_t* cls;
        const wchar_t* caption;
        HWND found;
    } c{pid, cls, caption, nullptr};
    // Only visible windows of `pid` count. A null class or caption matches anything. Returning
    // FALSE stops the walk at the first match in z-order.
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* ctx = reinterpret_cast<Ctx*>(lp);
            if (PidOf(h) != ctx->pid || !IsWindowVisible(h)) return TRUE;
            if (ctx->cls && ClassOf(h) != ctx->cls) return TRUE;
            if (ctx->caption && TextOf(h) != ctx->caption) return TRUE;
            ctx->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&c));
    return c.found;
}

bool CapturedBy(HWND w) {
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    // True only while `w` holds the mouse capture of the GUI thread that owns it.
    return GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &gi) && gi.hwndCapture == w;
}

RECT WindowRectOf(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

RECT ClientRectOnScreen(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    // Treats the rectangle as two points and maps both corners from client coordinates to screen
    // coordinates.
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Embedded quotes are not escaped, which is enough for ordinary file paths that contain spaces.
std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// Leaves `other` with empty process info and no window, so its destructor will not close the
// viewer this object now owns.
Viewer::Viewer(Viewer&& other) noexcept
    : exe(std::move(other.exe)),
      pi_(std::exchange(other.pi_, {})),
      main_(std::exchange(other.main_, nullptr)),
      started_(std::exchange(other.started_, false)),
      failure_(std::move(other.failure_)) {}

Viewer::~Viewer() {
    // A viewer still held when a case ends, including after a failed assertion, is closed or
    // killed rather than left running for the next case.
    if (pi_.hProcess) Close();
}

namespace {

// How long a viewer may take to start up before it first waits for input. Far beyond a
// normal start (under a second): only a system that is itself still starting takes long.
constexpr int kStartUpLimitMs = 120000;

// Viewers running that this driver did not start: left by an earlier case that ended
// without closing its viewer (killed at its time limit, for example).
std::vector<DWORD> OtherViewers() {
    std::vector<DWORD> out;
    // Viewers are matched by exe name, ignoring case. Only those whose parent is this driver
    // process are excluded, so a viewer started by another driver counts as well.
    HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (h == INVALID_HANDLE_VALUE) return out;
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    for (BOOL more = Process32FirstW(h, &e); more; more = Process32NextW(h, &e))
        if (e.th32ParentProcessID != GetCurrentProcessId() && lstrcmpiW(e.szExeFile, L"lumvex.exe") == 0)
            out.push_back(e.th32ProcessID);
    CloseHandle(h);
    return out;
}

std::string Describe(HWND h) {
    // Produces text such as `#32770 "Title" [OK] [message]` for failure messages: the class and
    // caption, then each visible descendant's non-empty text.
    std::string d = U8(ClassOf(h)) + " \"" + U8(TextOf(h)) + "\"";
    for (HWND c : Descendants(h)) {
        const std::wstring t = TextOf(c);
        if (!t.empty() && IsWindowVisible(c)) d += " [" + U8(t) + "]";
    }
    return d;
}

}  // namespace

std::string Viewer::WhyNoWindow() const {
    // The windows the viewer shows, and any other process's window over the desktop that
    // may be in its way (a crash report, a message box of an earlier case).
    std::string own, others;
    // Walks the top-level windows from the top of the z-order down, so the list reads in the order
    // the windows are stacked on screen.
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h)) continue;
        const DWORD pid = PidOf(h);
        if (pid == pi_.dwProcessId) own += "\n  " + Describe(h);
        else if (pid != GetCurrentProcessId() && ClassOf(h) != L"#32769") others += "\n  pid " + std::to_string(pid) + ": " + Describe(h);
    }
    std::string why;
    // A known main window means one of two things: it is hidden, or its title never began with
    // "Lumvex", which is the condition `Start` waits for.
    if (main_) why = "the main window is there but " + std::string(IsWindowVisible(main_) ? "its title is \"" + U8(TextOf(main_)) + "\"" : "hidden");
    else if (!own.empty()) why = "a dialog is in the way, no main window";
    else why = "no window";
    if (!own.empty()) why += "; the viewer shows:" + own;
    if (!others.empty()) why += "; other windows:" + others;
    for (DWORD pid : OtherViewers()) why += "; a viewer of an earlier case runs, pid " + std::to_string(pid);
    return why;
}

::testing::AssertionResult Viewer::Started() const {
    if (started_) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the viewer did not start: " << (failure_.empty() ? "never started" : failure_);
}

::testing::AssertionResult Viewer::Start(const std::wstring& args, int timeoutMs) {
    // Clears the last attempt's state, so `Started()` and `failure_` describe only this start.
    started_ = false;
    failure_.clear();
    main_ = nullptr;
    // A viewer of an earlier case that is still closing could hold the data folder or show
    // its own boxes: it is waited for, and named if it stays.
    if (!WaitUntil([] { return OtherViewers().empty(); }, 10000))
        std::fprintf(stderr, "[driver] a viewer of an earlier case is still running\n");
    // The exe path is quoted so spaces in it are safe. `args` is appended as given, so the caller
    // must quote its own paths.
    std::wstring cl = Quoted(exe);
    if (!args.empty()) cl += L" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    const double t0 = NowMs();
    // CreateProcessW may write into the command-line buffer, which is why it gets `cl.data()` and
    // not a literal string.
    if (!CreateProcessW(nullptr, cl.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) {
        failure_ = "no process: CreateProcessW failed with error " + std::to_string(GetLastError()) + " for " + U8(cl);
        return Started();
    }
    // Until the viewer has started up: it returns at once when the viewer ends.
    const DWORD idle = WaitForInputIdle(pi_.hProcess, kStartUpLimitMs);
    const double t1 = NowMs();
    bool ended = false;
    started_ = WaitUntil(
        [&] {
            // If the process has ended, the wait stops at once and `ended` records why. Without
            // this, a crash would cost the full timeout.
            if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0) return ended = true;
            if (!main_) main_ = FindTopLevel(pi_.dwProcessId, L"LumvexMain");
            // The window is found by its class, but it only counts as started once its title
            // begins with "Lumvex".
            return main_ && TextOf(main_).rfind(L"Lumvex", 0) == 0;
        },
        timeoutMs);
    // The predicate also returns true when the process has ended, so that case is turned back into
    // a failure here.
    started_ = started_ && !ended;
    // The file asked for on the command line is decoded while the window answers.
    if (started_ && !WaitUntil([&] { return !OpenWaits(); }, kStartUpLimitMs))
        std::fprintf(stderr, "[driver] the first open still waits for its decode\n");
    const double t2 = NowMs();
    if (started_) {
        // Starts over 5 s are logged with two figures: the time until the viewer waited for input,
        // and the time from then until its window and first open were ready.
        if (t2 - t0 > 5000)
            std::fprintf(stderr, "[driver] slow start: %.0f ms until the viewer waited for input, %.0f ms to its window\n",
                         t1 - t0, t2 - t1);
        return Started();
    }
    if (ended) {
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        char hex[16];
        // The exit code is always written as eight hex digits, so exit code 1 reads 0x00000001.
        std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
        failure_ = std::string("the process ended with exit code ") + hex + " before its window showed";
    } else {
        failure_ = WhyNoWindow();
        if (idle == WAIT_TIMEOUT) failure_ += "; it never waited for input within " + std::to_string(kStartUpLimitMs) + " ms";
        // The screenshot's name carries the viewer's pid, so failed starts within one run do not
        // overwrite each other.
        const std::wstring shot = ArtefactFolder() + L"\\start-failed-" + std::to_wstring(pi_.dwProcessId) + L".bmp";
        if (SaveScreenBmp(shot)) failure_ += "; screenshot " + U8(shot);
    }
    failure_ += " (after " + std::to_string(int(t1 - t0)) + " ms starting up and " + std::to_string(int(t2 - t1)) +
                " ms waiting for the window)";
    std::fprintf(stderr, "[driver] %s\n", failure_.c_str());
    return Started();
}

Viewer StartViewer(const Launch& how) {
    // `firstStart` wipes the data folder so the viewer sees a first run. Otherwise, unless
    // `keepSettings` is set, the settings are rewritten. Even an empty list resets the folder and
    // leaves only `Installed=1`.
    if (how.firstStart) ResetDataFolder();
    else if (!how.keepSettings) WriteSettings(how.settings);
    Viewer v;
    v.exe = how.exe;
    v.Start(how.open.empty() ? L"" : Quoted(how.open));
    return v;
}

LRESULT AskStats(HWND main, win::StatsQuery q) {
    DWORD_PTR r = 0;
    // Failure or the 30 s timeout gives −1, which matches no answer the callers compare against.
    if (!SendMessageTimeoutW(main, win::StatsMessage(), WPARAM(q), 0, SMTO_NORMAL, 30000, &r)) return -1;
    return LRESULT(r);
}

bool Viewer::Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

bool Viewer::WaitExit(int timeoutMs) {
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

// Returns the viewer's exit code. 99 marks a forced kill when WM_CLOSE brought no exit within
// `timeoutMs`. Without a main window, no WM_CLOSE is posted, so the wait simply runs out and the
// process is killed. The handles are closed and cleared afterwards, so a second call returns 0 at
// once.
DWORD Viewer::Close(int timeoutMs) {
    DWORD code = 0;
    if (!pi_.hProcess) return code;
    if (Running()) {
        if (main_) PostMessageW(main_, WM_CLOSE, 0, 0);
        if (!WaitExit(timeoutMs)) TerminateProcess(pi_.hProcess, 99);
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    GetExitCodeProcess(pi_.hProcess, &code);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
    pi_ = {};
    main_ = nullptr;
    return code;
}

bool Viewer::WaitIdle(int timeoutMs) const {
    if (!pi_.hProcess) return false;
    // A single deadline is shared by all three waits. `left()` clamps at zero, so a late step gets
    // a zero wait instead of an underflowed one.
    const double until = NowMs() + timeoutMs;
    auto left = [&] { return static_cast<DWORD>(std::max(0.0, until - NowMs())); };
    if (WaitForInputIdle(pi_.hProcess, left()) != 0) return false;
    // Waiting for input is not the same as done: an open that waits for its file's decode
    // answers meanwhile.
    if (main_ && !WaitUntil([&] { return !OpenWaits(); }, static_cast<int>(left()))) return false;
    // A second input-idle wait covers the work the viewer queues once the decode has finished.
    return WaitForInputIdle(pi_.hProcess, left()) == 0;
}

// Reports false without a main window, and also when the query fails, because −1 is not 1.
bool Viewer::OpenWaits() const { return main_ && AskStats(main_, win::StatsQuery::OpenWaiting) == 1; }

// Panels are the controls with ids 1000 + i under the main window, so `Panel(2)` is the child with
// id 1002.
HWND Viewer::Panel(int i) const { return ChildById(main_, 1000 + i); }
std::wstring Viewer::Title() const { return TextOf(main_); }
std::wstring Viewer::PanelText(int i) const { return TextOf(Panel(i)); }
HWND Viewer::ImageBox() const { return ChildById(main_, 903); }
HWND Viewer::ViewArea() const { return ChildById(main_, 902); }
bool Viewer::WaitPanel(int i, const std::wstring& text, int timeoutMs) const {
    // The position panel reads the new file's at once; the rest come with its picture.
    return WaitUntil([&] { return TextOf(Panel(i)) == text && !OpenWaits(); }, timeoutMs);
}
// The command is posted, so this returns before the viewer acts on it. Callers wait on panels or
// `WaitIdle` to see the effect.
void Viewer::PostCommand(int id) const { PostMessageW(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
void Viewer::PostSysCommand(WPARAM id) const { PostMessageW(main_, WM_SYSCOMMAND, id, 0); }

namespace {
// Sets a repeat count of 1 and the scan code in bits 16–23. A key-up also sets bit 30 (previous
// state down) and bit 31 (transition), as a real key-up would.
LPARAM KeyLParam(UINT vk, bool up) {
    UINT sc = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    LPARAM lp = 1 | (LPARAM(sc) << 16);
    if (up) lp |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    return lp;
}
// These keys need the extended flag, or the system reads them as their numeric-keypad twins.
bool IsExtendedKey(WORD vk) {
    switch (vk) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
        case VK_HOME: case VK_END: case VK_INSERT: case VK_DELETE: case VK_DIVIDE: return true;
        default: return false;
    }
}
INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}
INPUT MouseInput(DWORD flags, LONG x = 0, LONG y = 0, DWORD data = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.dx = x;
    in.mi.dy = y;
    in.mi.mouseData = data;
    return in;
}
UINT SendMouseMove(POINT p) {
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // Absolute input uses 0–65535 across the primary screen. For cx = 1024 and x = 512: (512·65535
    // + 512) / 1023 = 32800, which maps back to pixel 512.
    INPUT in = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (p.x * 65535 + cx / 2) / (cx - 1),
                          (p.y * 65535 + cy / 2) / (cy - 1));
    return SendInput(1, &in, sizeof in);
}
}  // namespace

// Posted straight to the window, so the viewer need not be in the foreground. The system's
// keyboard state does not see these keys as held.
void PostKey(HWND h, UINT vk) {
    PostMessageW(h, WM_KEYDOWN, vk, KeyLParam(vk, false));
    PostMessageW(h, WM_KEYUP, vk, KeyLParam(vk, true));
}

// The system may refuse SetForegroundWindow, so it is retried every 20 ms until the window
// actually comes to the front or the timeout ends.
bool Foreground(HWND h, int timeoutMs) {
    return WaitUntil(
        [&] {
            if (GetForegroundWindow() == h) return true;
            SetForegroundWindow(h);
            return false;
        },
        timeoutMs, 20);
}

// Keys go down in the given order and come up in reverse. {Ctrl, S} becomes Ctrl↓ S↓ S↑ Ctrl↑. The
// result is the number of events the system accepted.
UINT SendChord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> v;
    for (WORD k : keys) v.push_back(KeyInput(k, false));
    for (auto it = keys.end(); it != keys.begin();) v.push_back(KeyInput(*--it, true));
    return SendInput(UINT(v.size()), v.data(), sizeof(INPUT));
}

bool MoveMouseTo(POINT screen, int timeoutMs) {
    // An absolute move to where the cursor already is gets dropped: step beside it first.
    SendMouseMove({screen.x + 2, screen.y + 2});
    return MoveMouseDirect(screen, timeoutMs);
}

bool MoveMouseDirect(POINT screen, int timeoutMs) {
    SendMouseMove(screen);
    // Succeeds only once the cursor sits exactly on the target pixel.
    return WaitUntil(
        [&] {
            POINT c;
            GetCursorPos(&c);
            return c.x == screen.x && c.y == screen.y;
        },
        timeoutMs);
}

UINT SendMouseButton(DWORD downFlag, DWORD upFlag) {
    // Down and up go in one SendInput call, so no other input can slip between them.
    INPUT v[2] = {MouseInput(downFlag), MouseInput(upFlag)};
    return SendInput(2, v, sizeof(INPUT));
}

void SendMouseDown(DWORD flag) {
    INPUT in = MouseInput(flag);
    SendInput(1, &in, sizeof in);
}

// Sends one event with whatever flag the caller passes. Passing an up flag is what makes it a
// release.
void SendMouseUp(DWORD flag) { SendMouseDown(flag); }

// Builds a DROPFILES block: the header, then each path ending in a null, then one more null to end
// the list. `pt` is in the target's client coordinates. The block is written into the viewer's
// memory because the viewer reads the handle in wParam within its own address space.
bool DropFiles(HWND target, const std::vector<std::wstring>& files, POINT clientPt) {
    std::wstring list;
    for (const auto& f : files) {
        list += f;
        list += L'\0';
    }
    list += L'\0';
    size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    std::vector<char> buf(bytes, 0);
    auto* df = reinterpret_cast<DROPFILES*>(buf.data());
    df->pFiles = sizeof(DROPFILES);
    df->pt = clientPt;
    df->fWide = TRUE;
    memcpy(buf.data() + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    HANDLE proc = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, PidOf(target));
    if (!proc) return false;
    void* remote = VirtualAllocEx(proc, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    bool ok = remote && WriteProcessMemory(proc, remote, buf.data(), bytes, nullptr);
    CloseHandle(proc);  // the block stays in the viewer: DragFinish cannot free it there
    return ok && PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
}

MenuProbe::~MenuProbe() {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (shared_) UnmapViewOfFile(shared_);
    if (map_) CloseHandle(map_);
}

// Each resource is created only if it is missing, so calling again is cheap. A later call with
// another window keeps the first hook. The mapping is 1 << 17 = 131072 bytes and named after the
// driver's pid. A WH_GETMESSAGE hook on the viewer's GUI thread is what loads the probe DLL into
// the viewer.
bool MenuProbe::Attach(HWND viewerWindow) {
    if (!dll_) dll_ = LoadLibraryW((DriverFolder() + L"\\lvprobe.dll").c_str());
    if (!dll_) return false;
    auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll_, "LumvexProbeHook")));
    if (!map_) {
        wchar_t name[64];
        swprintf(name, 64, L"Local\\LumvexProbe.%lu", GetCurrentProcessId());
        map_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 1 << 17, name);
        shared_ = map_ ? static_cast<LONG*>(MapViewOfFile(map_, FILE_MAP_ALL_ACCESS, 0, 0, 0)) : nullptr;
    }
    if (!hook_) hook_ = SetWindowsHookExW(WH_GETMESSAGE, proc, dll_, GetWindowThreadProcessId(viewerWindow, nullptr));
    return hook_ && shared_;
}

std::wstring MenuProbe::Dump(HWND w, LPARAM what) {
    if (!shared_) return L"<not attached>";
    static const UINT msg = RegisterWindowMessageW(L"LUMVEX_PROBE");
    // `shared_[0]` acts as a sequence number. The answer has arrived once it changes, and the text
    // starts two LONGs into the block.
    LONG seq = shared_[0];
    // wParam carries the driver's pid, the same number the mapping's name carries. `what` is 0 for
    // the menu bar, 1 for the system menu, 2 for tooltips, or else a popup window handle.
    PostMessageW(w, msg, GetCurrentProcessId(), what);
    if (!WaitUntil([&] { return shared_[0] != seq; }, 5000, 5)) return L"<timeout>";
    return reinterpret_cast<const wchar_t*>(shared_ + 2);
}

std::wstring MenuProbe::MenuBar(HWND w) { return Dump(w, 0); }
std::wstring MenuProbe::SystemMenu(HWND w) { return Dump(w, 1); }
std::wstring MenuProbe::PopupMenu(HWND viewerWindow, HWND popupWindow) {
    return Dump(viewerWindow, reinterpret_cast<LPARAM>(popupWindow));
}

std::wstring MenuProbe::Line(const std::wstring& dump, unsigned id) {
    const std::wstring key = L":id=" + std::to_wstring(id);
    size_t pos = 0;
    while ((pos = dump.find(key, pos)) != std::wstring::npos) {
        size_t end = pos + key.size();
        // The character after the number must be a space or `|`, so searching for id 12 does not
        // stop at `:id=123`. The whole line holding the match is returned.
        if (end < dump.size() && (dump[end] == L' ' || dump[end] == L'|')) {
            size_t bol = dump.rfind(L'\n', pos);
            bol = bol == std::wstring::npos ? 0 : bol + 1;
            size_t eol = dump.find(L'\n', pos);
            return dump.substr(bol, eol == std::wstring::npos ? std::wstring::npos : eol - bol);
        }
        pos = end;
    }
    return L"";
}

std::vector<uint32_t> CaptureScreen(RECT r) {
    // An empty or inverted rectangle means the whole primary screen.
    if (r.right <= r.left) r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> px(size_t(w) * size_t(h > 0 ? h : 0));
    win::window_dc screen(nullptr);
    win::unique_mem_dc mem(CreateCompatibleDC(screen.get()));
    void* bits = nullptr;
    win::unique_bitmap bmp = win::CreateTopDownDib(screen.get(), w, h, 32, &bits);
    win::scoped_select keep(mem.get(), bmp.get());
    // CAPTUREBLT also copies layered windows. GdiFlush makes sure the copy is complete before the
    // bits are read.
    BitBlt(mem.get(), 0, 0, w, h, screen.get(), r.left, r.top, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    if (bits) memcpy(px.data(), bits, px.size() * 4);
    return px;
}

bool SaveScreenBmp(const std::wstring& path, RECT r) {
    if (r.right <= r.left) r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    std::vector<uint32_t> px = CaptureScreen(r);
    for (uint32_t& p : px) p |= 0xFF000000u;  // the screen has no alpha: opaque, for any reader
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A 32-bit top-down bitmap: the captured pixels as they are.
    BITMAPINFOHEADER bih{sizeof bih, w, -h, 1, 32, BI_RGB, DWORD(px.size() * 4), 0, 0, 0, 0};
    BITMAPFILEHEADER fh{0x4D42, DWORD(sizeof fh + sizeof bih + px.size() * 4), 0, 0, DWORD(sizeof fh + sizeof bih)};
    std::string out(reinterpret_cast<const char*>(&fh), sizeof fh);
    out.append(reinterpret_cast<const char*>(&bih), sizeof bih);
    out.append(reinterpret_cast<const char*>(px.data()), px.size() * 4);
    // An empty capture writes no file and returns false.
    return !px.empty() && WriteBytes(path, out);
}

std::wstring MenuProbe::Tooltips(HWND viewerWindow) { return Dump(viewerWindow, 2); }

std::wstring ArtefactFolder() {
    // The run's artefact folder when the test runner names one (a Unix path: drive Z: is
    // the Unix root under Wine), else one beside this program.
    std::wstring dir = DriverFolder() + L"\\artefacts";
    wchar_t env[1024];
    const DWORD n = GetEnvironmentVariableW(L"LUMVEX_ARTIFACTS", env, 1024);
    // n ≥ 1024 means the value did not fit in the buffer, so the folder beside the program is used
    // instead.
    if (n > 0 && n < 1024) {
        dir = env;
        if (dir[0] == L'/') dir = L"Z:" + dir;
        for (wchar_t& c : dir)
            if (c == L'/') c = L'\\';
    }
    // Only the last folder level is created. A missing parent makes this fail without any report.
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

}  // namespace lumvex::e2e

namespace lumvex::e2e {
COLORREF ScreenPixel(POINT screen) {
    win::window_dc dc(nullptr);
    return GetPixel(dc.get(), screen.x, screen.y);
}
}  // namespace lumvex::e2e

namespace {
// The driver measures the viewer's windows in physical pixels: a DPI-unaware driver would be
// handed rectangles scaled to 96 dpi on a screen of any other DPI.
const bool g_dpiAware = [] {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    // Runs during static initialization, before any case starts. Looking the newer call up by name
    // lets the driver still load where user32 lacks it, and system-wide DPI awareness is the
    // fallback.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto setContext = user32 ? reinterpret_cast<SetContextFn>(
                                   reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                             : nullptr;
    if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return true;  // per monitor v2
    return SetProcessDPIAware() != FALSE;
}();
}  // namespace
