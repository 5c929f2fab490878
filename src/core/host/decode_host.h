#pragma once
// Decodes run in a helper process, so that a file that takes a decoder down takes down only
// the helper. This is what the viewer decides about it, apart from how a process is started
// or how bytes cross to it: the messages and their checks, when the helper is started,
// ended and replaced, and when the viewer decodes in its own process instead.
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture_loader.h"

namespace lumvex {

// Which decoder the helper is asked to run.
enum class HostOp : uint32_t {
    Engine = 1,         // the decoding engine, shrunk on load to `target` where it can
    GdiPlus = 2,        // GDI+
    PictureLoader = 3,  // the toolkit's picture loader: pixels, or a metafile's bits
};

struct HostRequest {
    HostOp op = HostOp::GdiPlus;
    std::string path;  // the only file the helper is handed
    int32_t quarterTurns = 0;
    bool mirror = false;
    DecodeSize target;  // 0 x 0: full resolution
    // Sections the helper lent with earlier answers that the viewer no longer uses: the
    // helper may write new pictures into them (their pages are in memory already).
    std::vector<uint64_t> returned = {};
};

enum class HostStatus : uint32_t {
    Nothing = 0,   // the decoder read nothing (or the file was refused)
    Bitmap = 1,    // `width` x `height` 32-bit pixels, BGRA premultiplied, rows bottom-up, in the section
    Metafile = 2,  // `bytes` bytes of an enhanced metafile in the section
};

// The answer: what was decoded, and where its bytes wait. `section` names the shared memory
// in the helper's own terms; the viewer takes it over.
struct HostAnswer {
    HostStatus status = HostStatus::Nothing;
    int32_t width = 0, height = 0;          // the bitmap as decoded (maybe shrunk)
    int32_t fullWidth = 0, fullHeight = 0;  // the image's own size
    uint64_t bytes = 0;
    uint64_t section = 0;
    // A bitmap's smaller copy for fitted drawings, when it comes along: its pixels follow the
    // bitmap's in the same section, rows top-down. 0 x 0 for none.
    int32_t reducedWidth = 0, reducedHeight = 0;
    // The helper keeps the section to write a later picture into once the viewer gives it
    // back (by `lentId`, the helper's own name for it); otherwise the section is the viewer's alone.
    bool lent = false;
    uint64_t lentId = 0;
};

// Encoded messages: a fixed header with the total length, then the path. Every field is
// checked on the way in, since the other side may be a helper gone wrong.
std::vector<std::byte> EncodeRequest(const HostRequest& request);
std::optional<HostRequest> DecodeRequest(std::span<const std::byte> bytes);
std::vector<std::byte> EncodeAnswer(const HostAnswer& answer);
// None for an answer that does not add up: a bitmap whose bytes are not its pixels, sizes
// out of range, a metafile larger than `maxMetafileBytes`.
std::optional<HostAnswer> DecodeAnswer(std::span<const std::byte> bytes, uint64_t maxMetafileBytes);

// The largest request a helper reads: the header and a path as long as the system allows.
inline constexpr size_t kMaxRequestBytes = 64 * 1024;
// The most sections one request gives back.
inline constexpr size_t kMaxReturnedSections = 64;
// A metafile larger than this is no picture anyone drew.
inline constexpr uint64_t kMaxMetafileBytes = 256ull << 20;

// The commit a helper may have: room for the largest picture the claimed-size check lets
// through, three times over (the decoder's bitmap, the one made from it, a turned copy), and
// the decoders' own working memory; never more than the machine has.
uint64_t HelperMemoryLimit(uint64_t processMemoryBytes);

// One helper process as the host sees it.
struct HelperLink {
    virtual ~HelperLink() = default;
    // Starts a helper; false when none can be started.
    virtual bool start() = 0;
    // Sends a request and waits for its answer, up to `deadlineMs`. None when the helper
    // ended, did not answer in time or the channel broke.
    virtual std::optional<std::vector<std::byte>> exchange(const std::vector<std::byte>& request, int deadlineMs) = 0;
    // After an exchange that gave none: whether the helper's end was the file's doing (it
    // crashed or hung on it), not a kill from outside that any file could have met.
    virtual bool lastEndWasFault() { return true; }
    // Ends the helper, whatever it is doing.
    virtual void end() = 0;
    // The helper reached its memory limit at some point: its heap is not to be trusted.
    virtual bool reachedMemoryLimit() { return false; }
    // Takes over the shared memory an answer names (the helper's `section`); the viewer's
    // own reference to it, 0 when it cannot be had. Owned by the caller from then on; the
    // helper keeps its own reference too when it `lent` it.
    virtual uint64_t takeSection(uint64_t section, bool lent) = 0;
};

class DecodeHost {
public:
    explicit DecodeHost(HelperLink& link, int deadlineMs = 30000) : link_(link), deadlineMs_(deadlineMs) {}

    enum class Outcome {
        Answered,   // the helper answered: `answer` says what it decoded; its section is ours
        Failed,     // the helper died, hung or answered nonsense: the file gives no picture
        InProcess,  // no helper can be had: decode in this process, as without one
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        HostAnswer answer;
        uint64_t generation = 0;  // of the helper that answered: where a lent section goes back
    };
    // One request at a time: a second caller waits for the first. The first request starts
    // the helper, and a request after a failure starts its replacement. A file that took a
    // helper down (a crash, a hang, an answer that does not add up) is not handed to another
    // one; a helper killed from outside puts no blame on its file. A request made while the same thread waits
    // for one (a message it answers meanwhile) fails rather than waits for itself.
    Result decode(const HostRequest& request);
    // Starts the helper ahead of the first request, off that request's path.
    void warmUp();
    // The helper that lent sections now, 0 for none: a lent section goes back only to the
    // helper it came from.
    uint64_t helperGeneration() const { return generation_; }
    // A lent section the viewer no longer uses; it goes with the next request, if the same
    // helper is still there. Any thread, also while a request is under way.
    void giveBack(uint64_t generation, uint64_t lentId);

    // Without waiting for a request under way: asked also from inside one (a window
    // answering a question while its open waits).
    uint32_t restarts() const { return restarts_; }  // helpers ended for a fault
    bool inProcess() const { return state_ == State::Unavailable; }

private:
    enum class State { NotStarted, Running, Unavailable };
    bool ensureStarted();  // under m_
    void replace();        // under m_

    HelperLink& link_;
    const int deadlineMs_;
    std::mutex m_;
    std::atomic<std::thread::id> owner_{};  // the thread whose request is under way
    std::atomic<State> state_{State::NotStarted};
    std::atomic<uint32_t> restarts_{0};
    std::vector<std::string> fatal_;  // files that took a helper down, the latest last
    std::atomic<uint64_t> generation_{0};  // counts helper starts
    std::mutex returnedLock_;
    std::vector<std::pair<uint64_t, uint64_t>> returned_;  // generation, lent id
};

}  // namespace lumvex
