#pragma once
// The decode helper: the same program started with a switch, in a job object, answering
// decode requests over a pipe with pixels left in shared memory. The viewer's side is a
// picture loader that sends every decode there and builds the same picture objects from
// the answers; the helper's side is RunDecodeHost.
#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>
#include <string>
#include <string_view>

#include "core/host/decode_host.h"
#include "platform/picture_loader.h"
#include "win32/handles.h"

namespace lumvex::win {

class Win32PictureLoader;

struct HelperOptions {
    std::wstring exe;          // the program started as the helper
    uint64_t memoryLimit = 0;  // the job's commit limit per process; 0: none
    bool markers = false;      // test builds of the world: misbehave on marker files
    int deadlineMs = 30000;    // a decode taking longer is a hung helper
};
// The options the viewer runs with: this program, the limit for this machine. The
// environment can turn the helper off (LUMVEX_DECODE_HOST=0), lower its limit
// (LUMVEX_DECODE_HOST_MEMORY_MB) and, for tests, arm the markers (LUMVEX_DECODE_HOST_MARKERS=1).
HelperOptions HelperOptionsForViewer(uint64_t processMemoryBytes);
bool DecodeHostDisabled();

class HelperProcess : public HelperLink {
public:
    explicit HelperProcess(HelperOptions options) : options_(std::move(options)) {}
    ~HelperProcess() override { end(); }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool start() override;
    std::optional<std::vector<std::byte>> exchange(const std::vector<std::byte>& request, int deadlineMs) override;
    void end() override;
    bool lastEndWasFault() override { return lastEndWasFault_; }
    bool reachedMemoryLimit() override;
    uint64_t takeSection(uint64_t section, bool lent) override;

    // The running helper's process id, 0 for none (tests end it from outside).
    DWORD processId() const { return processId_; }
    // Whether the running helper was started with the lowered token (see sandbox_win32.h).
    bool startedLowered() const { return lowered_; }
    const HelperOptions& options() const { return options_; }

private:
    // Waits for an overlapped transfer on the pipe; false when the helper ended or the
    // deadline passed (the transfer is then cancelled). Messages are not dispatched here: a
    // decode on the user-interface thread holds it as a decode in process would, and the
    // deadline bounds it.
    bool await(OVERLAPPED& ov, DWORD& bytes, ULONGLONG deadline);
    // A lowered helper that ended before its first answer in a way that says the system
    // would not let it start (its DLLs or its channel refused): the next helper starts as
    // this process does. Waits up to `waitMs` for the end to be seen.
    bool refusedLowered(DWORD waitMs);

    HelperOptions options_;
    unique_kernel job_, process_, pipe_, event_;
    std::atomic<DWORD> processId_{0};
    bool lastEndWasFault_ = true;
    bool lowered_ = false;     // the running helper has the lowered token
    bool lowerNext_ = true;    // false once a lowered helper could not even start
    bool answered_ = false;    // the running helper has answered a request
};

class HostedPictureLoader : public PictureLoader {
public:
    // Decodes through a helper started with `options`; in `local` when none can be had.
    HostedPictureLoader(Win32PictureLoader& local, HelperOptions options);

    // Starts the helper now, before the first picture needs it.
    void warmUp() { host_.warmUp(); }
    uint32_t restarts() const { return host_.restarts(); }
    bool inProcess() const { return host_.inProcess(); }
    DWORD helperProcessId() const { return helper_.processId(); }
    // The helper's names of the sections it lent that bitmaps of this viewer still lie on.
    std::vector<uint64_t> lentInUse() {
        giveBackUnused();
        std::lock_guard lock(lentLock_);
        std::vector<uint64_t> ids;
        for (const Lent& l : lent_) ids.push_back(l.id);
        return ids;
    }

    DecodedBitmapPtr decodeWithEngine(const std::string& path, int quarterTurns, bool mirror,
                                      DecodeSize target = {}) override;
    DecodedBitmapPtr decodeWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) override;
    PicturePtr pictureFromDecoded(DecodedBitmapPtr decoded) override;
    PicturePtr loadWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) override;
    PicturePtr loadWithPictureLoader(const std::string& path, int quarterTurns = 0, bool mirror = false) override;
    // Every request waits on the helper: none of it may hold the user-interface thread.
    bool decodesOffThread() const override { return true; }
    DecodedBitmapPtr decodeWithPictureLoader(const std::string& path, int quarterTurns, bool mirror) override;
    uint64_t processMemoryBytes() const override;

private:
    // A section the helper lent: it goes back once every bitmap made on it is deleted.
    struct Lent {
        uint64_t generation, id;
        std::array<HBITMAP, 2> made;  // the picture's bitmap and its smaller copy
        std::array<void*, 2> bits;    // where their pixels lie; null for none
    };
    void watchLent(uint64_t generation, uint64_t id, std::array<HBITMAP, 2> made);
    // Before each request, which takes them along.
    void giveBackUnused();

    Win32PictureLoader& local_;
    HelperProcess helper_;
    DecodeHost host_;
    std::mutex lentLock_;
    std::vector<Lent> lent_;
};

// The bitmap an answer left in shared memory, now the viewer's; null for none. Takes the
// section handle over.
HBITMAP BitmapFromAnswer(const HostAnswer& answer);
// The same as a decode ready to become a picture, with the smaller copy the answer brings.
// `made`, `madeReduced`: the bitmaps it made on the section, for whoever must know when they go.
DecodedBitmapPtr DecodedFromAnswer(const HostAnswer& answer, HBITMAP* made = nullptr, HBITMAP* madeReduced = nullptr);

// Whether the command line starts the helper rather than the viewer.
bool IsDecodeHostSwitch(std::wstring_view arguments);
// The helper's life: answers requests on its standard handles until the viewer goes.
int RunDecodeHost(std::wstring_view arguments);

}  // namespace lumvex::win
