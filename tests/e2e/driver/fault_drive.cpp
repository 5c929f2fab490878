/*
 * Lets a test case cause real file-system faults through a shell script run outside Wine. RunUnix
 * starts /bin/sh through the Z: mapping and learns of its end only from a status file it polls.
 * FaultDrive hands each operation to the fixture script as a verb ("clean", "ro", "rw", "data")
 * plus the state folder. When drive T: is absent, Missing() holds the reason, and the destructor
 * then does no cleanup.
 */
#include "driver/fault_drive.h"

#include <cstdio>

#include "driver/driver.h"

namespace lumvex::e2e {
namespace {

// The one filler file: Fill grows it and Unfill deletes it.
const std::wstring kFiller = L"T:\\lumvex-filler";


// Wraps the string in single quotes and turns each embedded quote into '\'', so it's becomes
// 'it'\''s'.
std::string ShellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::wstring ThroughZ(const std::string& unixPath) {
    std::wstring w = L"Z:" + W(unixPath);
    for (wchar_t& c : w)
        if (c == L'/') c = L'\\';
    return w;
}

// The function is looked up at run time, so outside Wine the result is empty; the returned buffer
// is freed from the process heap.
std::wstring UnixPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    char* unix = toUnix(path.c_str());
    if (!unix) return {};
    const std::wstring wide = W(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return wide;
}

int RunUnix(const std::string& command, std::string* output, int timeoutMs) {
    static int counter = 0;
    wchar_t base[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, base);
    // The process id plus a per-process counter give each call its own status and output files.
    const std::wstring stem = std::wstring(base) + L"lumvex-unix-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++counter);
    const std::wstring done = stem + L".status", said = stem + L".out";
    const std::string unixDone = U8(UnixPath(done)), unixSaid = U8(UnixPath(said));
    // A path Wine cannot map gives -1 before anything is started.
    if (unixDone.empty()) return -1;
    // The status is written last, to a name of its own: once it is there, all is said.
    const std::string script = "{ " + command + "; } >" + ShellQuoted(unixSaid) + " 2>&1; echo $? >" +
                               ShellQuoted(unixDone + ".part") + "; mv " + ShellQuoted(unixDone + ".part") + " " +
                               ShellQuoted(unixDone);
    std::wstring line = L"/bin/sh -c \"" + W(script) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    // A Unix program is no Windows process to wait for: its status file says it has ended.
    int status = -1;
    // If the status file never holds a number, status stays -1 after the timeout; both files are
    // deleted either way.
    WaitUntil([&] { return std::sscanf(ReadFileBytes(done).c_str(), "%d", &status) == 1; }, timeoutMs, 20);
    if (output) *output = ReadFileBytes(said);
    DeleteFileW(done.c_str());
    DeleteFileW(said.c_str());
    return status;
}

FaultDrive::FaultDrive() {
    const std::wstring state = ThroughZ(LUMVEX_FAULT_STATE);
    // This marker exists only while the fixture has the drive mounted, and "clean" resets it to
    // empty and writable.
    if (GetFileAttributesW(L"T:\\lumvex-fault-drive") != INVALID_FILE_ATTRIBUTES) {
        if (!Run("clean")) missing_ = "drive T: could not be emptied and made writable";
        return;
    }
    missing_ = ReadFileBytes(state + L"\\fault-drive.missing");
    if (missing_.empty()) missing_ = "no drive T: (its CTest fixture fault_drive_up did not run)";
}

FaultDrive::~FaultDrive() {
    if (missing_.empty()) Run("clean");
}

bool FaultDrive::Run(const std::string& verb, const std::wstring& arg) {
    std::string command = ShellQuoted(LUMVEX_FAULT_SCRIPT) + " " + verb + " " + ShellQuoted(LUMVEX_FAULT_STATE);
    if (!arg.empty()) command += " " + ShellQuoted(U8(arg));
    std::string said;
    const int status = RunUnix(command, &said);
    // A failed verb becomes a non-fatal test failure that carries the script's output.
    if (status != 0) ADD_FAILURE() << "fault_drive.sh " << verb << " ended with " << status << ": " << said;
    return status == 0;
}

bool FaultDrive::Fill() {
    // OPEN_ALWAYS plus the seek to the end make a second Fill append to the filler file.
    HANDLE f = CreateFileW(kFiller.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    SetFilePointer(f, 0, nullptr, FILE_END);
    const std::string block(64 << 10, 'F');
    DWORD written = 0;
    // Writes 64 KiB blocks until a write fails or writes nothing; only a disk-full error counts as
    // success.
    while (WriteFile(f, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written > 0) {
    }
    const DWORD error = GetLastError();
    CloseHandle(f);
    return error == ERROR_DISK_FULL;
}

bool FaultDrive::Unfill() { return DeleteFileW(kFiller.c_str()) != FALSE; }

bool FaultDrive::ReadOnly(bool on) { return Run(on ? "ro" : "rw"); }

bool FaultDrive::HoldDataFolder() {
    const std::wstring data = UnixPath(DataFolder());
    return !data.empty() && Run("data", data);
}

bool FaultDrive::RemoveFromOutside(const std::wstring& path) {
    const std::wstring unix = UnixPath(path);
    return !unix.empty() && RunUnix("rm -rf -- " + ShellQuoted(U8(unix))) == 0;
}

}  // namespace lumvex::e2e
