#pragma once
// Faults made for real under the viewer: drive T: of the test prefix is a small tmpfs that
// the CTest fixture mounts (tests/e2e/fault_drive.sh, root only). A case fills it, turns it
// read-only, puts the viewer's data folder on it, or removes files from it as another
// program would; the FaultDrive it made puts all back when it goes, also when the case fails.
#include <string>

namespace lumvex::e2e {

// The Unix path of a Windows path, as Wine maps it; empty where there is none.
std::wstring UnixPath(const std::wstring& path);
// A path of the machine's own file system as this Windows process reaches it: through Z:.
std::wstring ThroughZ(const std::string& unixPath);

// Runs `command` with /bin/sh outside Wine's world, as another program of the machine, and
// waits until it has ended; its exit status, or -1 when it could not be run or did not end.
// What it printed goes to `output` when given.
int RunUnix(const std::string& command, std::string* output = nullptr, int timeoutMs = 30000);

class FaultDrive {
public:
    // Empty and writable, the data folder in its usual place; Missing() says when there is no drive.
    FaultDrive();
    ~FaultDrive();
    FaultDrive(const FaultDrive&) = delete;
    FaultDrive& operator=(const FaultDrive&) = delete;

    // Why the drive cannot be had here (a case skips with it); empty when it is there.
    const std::string& Missing() const { return missing_; }
    std::wstring operator/(const std::wstring& name) const { return L"T:\\" + name; }

    // Writes a filler file until the drive is full; true when it said ERROR_DISK_FULL.
    bool Fill();
    // Frees what Fill took.
    bool Unfill();
    // Remounts the drive read-only, or writable again.
    bool ReadOnly(bool on);
    // Mounts the drive's folder "data" over the viewer's data folder, so that Set.ini and
    // WallPaper.bmp meet the drive's faults; undone when the FaultDrive goes.
    bool HoldDataFolder();
    // Removes a file or a folder with everything in it from outside Wine, whatever handles
    // the viewer holds (a program of another system on a shared disk does that).
    static bool RemoveFromOutside(const std::wstring& path);

private:
    bool Run(const std::string& verb, const std::wstring& arg = L"");
    std::string missing_;
};

}  // namespace lumvex::e2e

// Ends the case as skipped, with the reason, where the drive cannot be made.
#define LUMVEX_NEED_FAULT_DRIVE(drive) \
    if (!(drive).Missing().empty()) GTEST_SKIP() << (drive).Missing()
