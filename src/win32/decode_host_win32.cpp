#include "win32/decode_host_win32.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "core/browse/image_kind.h"
#include "core/browse/load_policy.h"
#include "core/browse/picture_budget.h"
#include "core/image/image_header.h"
#include "win32/decoding_engine.h"
#include "win32/file_system_win32.h"
#include "win32/gdiplus_session.h"
#include "win32/ole_picture.h"
#include "win32/ole_session.h"
#include "win32/picture_loader_win32.h"
#include "win32/sandbox_win32.h"
#include "win32/text_conv.h"

namespace lumvex::win {

namespace {
constexpr wchar_t kHostSwitch[] = L"--decode-host";
constexpr wchar_t kMarkersSwitch[] = L"--markers";
// The helper's exit when it cannot serve at all (no channel to the viewer).
constexpr int kHostCouldNotStart = 2;

// Ends that say a lowered helper never got going: the system refused it its DLLs or its
// channel, not a file it was given.
bool RefusedAtStart(DWORD code) {
    return code == DWORD(kHostCouldNotStart) || code == 0xC0000022 /* access denied */ ||
           code == 0xC0000135 /* DLL not found */ || code == 0xC0000142 /* DLL initialisation failed */;
}

std::wstring Environment(const wchar_t* name) {
    wchar_t buf[64];
    const DWORD n = GetEnvironmentVariableW(name, buf, static_cast<DWORD>(std::size(buf)));
    return n > 0 && n < std::size(buf) ? std::wstring(buf, n) : std::wstring();
}

// Rows bottom-up, as the decoders' own bitmaps lie: what reads a picture's bits takes them so
// (GetObject reports every DIB's height as positive, whatever its order).
BITMAPINFO BottomUp32(int width, int height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

HANDLE SectionOf(uint64_t value) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value)); }

// --- the helper's side ---------------------------------------------------------------

// New shared memory of `bytes` bytes and this process's writable view of it; a null view
// when either could not be had (the handle is then still to be closed).
std::pair<HANDLE, void*> NewSection(uint64_t bytes) {
    HANDLE handle = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(bytes >> 32),
                                       static_cast<DWORD>(bytes), nullptr);
    return {handle, handle ? MapViewOfFile(handle, FILE_MAP_WRITE, 0, 0, static_cast<SIZE_T>(bytes)) : nullptr};
}

// Shared memory of `bytes` bytes that the viewer takes over with the answer.
struct OutSection {
    explicit OutSection(uint64_t bytes) { std::tie(handle, view) = NewSection(bytes); }
    ~OutSection() {
        if (view) UnmapViewOfFile(view);
        if (handle) CloseHandle(handle);
    }
    // The helper lets go of the view; the handle stays until the viewer takes it over.
    uint64_t release() {
        UnmapViewOfFile(std::exchange(view, nullptr));
        return reinterpret_cast<uintptr_t>(std::exchange(handle, nullptr));
    }
    HANDLE handle = nullptr;
    void* view = nullptr;
};

// The engine's sections: those lent to the viewer with an answer, kept mapped here too, and
// those it gave back, ready for the next picture. A new section's pages cost a fault each
// when first written, the largest part of a large picture's decode after the decoding
// itself; a section given back has them in memory already.
class SectionPool {
public:
    struct Slot {
        HANDLE handle = nullptr;
        void* view = nullptr;
        uint64_t bytes = 0;
    };
    // Back from the viewer. Names this helper did not lend are no business of it.
    void returned(uint64_t id) {
        const auto it = lent_.find(id);
        if (it == lent_.end()) return;
        lentBytes_ -= it->second.bytes;
        keep(it->second);
        lent_.erase(it);
    }
    // At least `bytes`: a kept section not much larger, or a new one (no view when none).
    Slot take(uint64_t bytes) {
        auto best = free_.end();
        for (auto it = free_.begin(); it != free_.end(); ++it)
            if (it->bytes >= bytes && it->bytes - bytes <= bytes / 4 && (best == free_.end() || it->bytes < best->bytes))
                best = it;
        if (best != free_.end()) {
            const Slot s = *best;
            free_.erase(best);
            return s;
        }
        Slot s{nullptr, nullptr, bytes};
        std::tie(s.handle, s.view) = NewSection(bytes);
        if (!s.view) {
            drop(s);
            return {};
        }
        return s;
    }
    // Unused after all: kept for the next picture.
    void keep(const Slot& s) {
        free_.push_back(s);
        while (free_.size() > kFreeKept) {
            drop(free_.front());
            free_.pop_front();
        }
    }
    // The answer's section: lent while the pool has room for it, else the viewer's alone.
    // The name the answer carries; `lent` says which.
    uint64_t hand(Slot s, bool* lent) {
        const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(s.handle));
        *lent = lent_.size() < kMaxLent && lentBytes_ + s.bytes <= kMaxLentBytes;
        if (*lent) {
            lent_[id] = s;
            lentBytes_ += s.bytes;
        } else {
            UnmapViewOfFile(s.view);
        }
        return id;
    }

private:
    static void drop(const Slot& s) {
        if (s.view) UnmapViewOfFile(s.view);
        if (s.handle) CloseHandle(s.handle);
    }
    static constexpr size_t kFreeKept = 3;
    static constexpr size_t kMaxLent = 64;
    static constexpr uint64_t kMaxLentBytes = 1ull << 30;
    std::map<uint64_t, Slot> lent_;
    std::deque<Slot> free_;
    uint64_t lentBytes_ = 0;
};

HostAnswer AnswerBitmap(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
    const uint64_t bytes = uint64_t(bm.bmWidth) * uint64_t(bm.bmHeight) * 4;
    OutSection out(bytes);
    if (!out.view) return {};
    DIBSECTION ds{};
    const size_t row = size_t(bm.bmWidth) * 4;
    if (GetObjectW(bitmap, sizeof ds, &ds) == sizeof ds && ds.dsBm.bmBits && ds.dsBm.bmBitsPixel == 32 &&
        ds.dsBmih.biCompression == BI_RGB && size_t(ds.dsBm.bmWidthBytes) == row) {
        // The decoders' own 32-bit bitmaps: their rows as they lie, in one copy.
        GdiFlush();
        std::memcpy(out.view, ds.dsBm.bmBits, static_cast<size_t>(bytes));
    } else {
        BITMAPINFO bmi = BottomUp32(bm.bmWidth, bm.bmHeight);
        unique_mem_dc dc(CreateCompatibleDC(nullptr));
        if (!dc || GetDIBits(dc.get(), bitmap, 0, UINT(bm.bmHeight), out.view, &bmi, DIB_RGB_COLORS) != bm.bmHeight)
            return {};
    }
    return {HostStatus::Bitmap, bm.bmWidth, bm.bmHeight, bm.bmWidth, bm.bmHeight, bytes, out.release()};
}

HostAnswer AnswerPicture(const PicturePtr& picture) {
    if (!picture || !picture->hasHandle()) return {};
    if (picture->isMetafile()) {
        const std::vector<uint8_t> emf = picture->enhancedMetafile();
        if (emf.empty() || emf.size() > kMaxMetafileBytes) return {};
        OutSection out(emf.size());
        if (!out.view) return {};
        std::memcpy(out.view, emf.data(), emf.size());
        return {HostStatus::Metafile, 0, 0, 0, 0, emf.size(), out.release()};
    }
    // Icons, cursors and bitmaps alike leave as premultiplied pixels.
    const Raster r = picture->pixels();
    if (r.empty()) return {};
    const uint64_t bytes = uint64_t(r.width) * uint64_t(r.height) * 4;
    OutSection out(bytes);
    if (!out.view) return {};
    const size_t row = size_t(r.width) * 4;
    for (size_t i = 0; i < r.argb.size(); ++i) {
        const uint32_t argb = r.argb[i];
        const size_t y = i / size_t(r.width), x = i % size_t(r.width);
        uint8_t* o = static_cast<uint8_t*>(out.view) + (size_t(r.height) - 1 - y) * row + x * 4;
        const uint32_t a = argb >> 24;
        o[0] = uint8_t(((argb & 0xFF) * a + 127) / 255);
        o[1] = uint8_t((((argb >> 8) & 0xFF) * a + 127) / 255);
        o[2] = uint8_t((((argb >> 16) & 0xFF) * a + 127) / 255);
        o[3] = uint8_t(a);
    }
    return {HostStatus::Bitmap, r.width, r.height, r.width, r.height, bytes, out.release()};
}

// Test builds of the world only: a file named for it makes the helper crash, hang or eat
// memory, as a hostile file might, without depending on which decoder a file breaks. True
// when the decode is to give nothing: a decoder was refused the memory it asked for.
bool Misbehave(const std::string& path) {
    const std::string name = path.substr(path.find_last_of("\\/") + 1);
    if (name.find("crash-helper") != std::string::npos) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (name.find("hang-helper") != std::string::npos) {
        for (;;) WaitForSingleObject(GetCurrentProcess(), INFINITE);
    }
    if (name.find("hog-helper") == std::string::npos) return false;
    // Until the job refuses more; 1 GiB at most, for a platform that enforces no limit.
    constexpr SIZE_T kStep = 64 << 20;
    std::vector<void*> taken;
    bool refused = false;
    for (int i = 0; i < 16 && !refused; ++i) {
        void* p = VirtualAlloc(nullptr, kStep, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        refused = !p;
        if (p) {
            std::memset(p, 1, kStep);
            taken.push_back(p);
        }
    }
    for (void* p : taken) VirtualFree(p, 0, MEM_RELEASE);
    return refused;
}

HostAnswer Serve(const HostRequest& r, Win32PictureLoader& loader, const FileSystem& fs, bool markers,
                 SectionPool& pool) {
    for (const uint64_t id : r.returned) pool.returned(id);
    if (markers && Misbehave(r.path)) return {};
    // The checks the viewer made are made again on this side: they guard this process.
    if (!PictureMayBeDecoded(fs, r.path, loader.processMemoryBytes())) return {};
    switch (r.op) {
        case HostOp::Engine: {
            if (!EngineDecodesFirst(GetImageKind(fs, r.path))) return {};
            // Decoded straight into the memory the viewer takes over, the smaller copy for
            // fitted drawings behind the pixels.
            SectionPool::Slot out;
            int width = 0, height = 0, factor = 1;
            const auto intoSection = [&](int w, int h) {
                width = w, height = h;
                factor = ReductionForScreen(w, h);
                if (factor < 2) factor = 1;
                out = pool.take((uint64_t(w) * uint64_t(h) + uint64_t(w / factor) * uint64_t(h / factor) * (factor > 1)) * 4);
                if (!out.view) return DecodingEngine::Output{};
                auto* pixels = static_cast<uint8_t*>(out.view);
                return DecodingEngine::Output{pixels, factor > 1 ? pixels + uint64_t(w) * uint64_t(h) * 4 : nullptr, factor};
            };
            PixelSize full;
            const bool decoded =
                DecodingEngine::BesideProgram().decodeInto(r.path, r.quarterTurns, r.mirror, r.target, intoSection, &full);
            if (!decoded || !out.view) {
                if (out.view) pool.keep(out);
                return {};
            }
            // A decode shrunk on load: the image's own size goes back beside the pixels held.
            if (full.width <= 0 || full.height <= 0) full = {width, height};
            const int rw = factor > 1 ? width / factor : 0, rh = factor > 1 ? height / factor : 0;
            const uint64_t bytes = (uint64_t(width) * uint64_t(height) + uint64_t(rw) * uint64_t(rh)) * 4;
            bool lent = false;
            const uint64_t section = pool.hand(out, &lent);
            return {HostStatus::Bitmap, width, height, full.width, full.height, bytes, section, rw, rh, lent, lent ? section : 0};
        }
        case HostOp::GdiPlus: {
            HBITMAP b = TakeDecodedBitmap(Win32PictureLoader::DecodeOnly(r.path, r.quarterTurns, r.mirror));
            HostAnswer a = AnswerBitmap(b);
            if (b) DeleteObject(b);
            return a;
        }
        case HostOp::PictureLoader: return AnswerPicture(loader.loadWithPictureLoader(r.path, r.quarterTurns, r.mirror));
    }
    return {};
}

LONG WINAPI EndAtOnce(EXCEPTION_POINTERS* e) {
    // No debugger, no report dialog: the viewer sees the helper gone, by its exception's
    // code, and replaces it.
    const DWORD code = e && e->ExceptionRecord ? e->ExceptionRecord->ExceptionCode : 0;
    TerminateProcess(GetCurrentProcess(), code >= 0xC0000000 ? code : EXCEPTION_ACCESS_VIOLATION);
    return EXCEPTION_EXECUTE_HANDLER;
}
}  // namespace

// --- the viewer's side ---------------------------------------------------------------

bool DecodeHostDisabled() { return Environment(L"LUMVEX_DECODE_HOST") == L"0"; }

HelperOptions HelperOptionsForViewer(uint64_t processMemoryBytes) {
    HelperOptions o;
    o.exe = ProgramPath();
    o.memoryLimit = HelperMemoryLimit(processMemoryBytes);
    const std::wstring mb = Environment(L"LUMVEX_DECODE_HOST_MEMORY_MB");
    if (!mb.empty()) o.memoryLimit = uint64_t(std::wcstoull(mb.c_str(), nullptr, 10)) << 20;
    o.markers = Environment(L"LUMVEX_DECODE_HOST_MARKERS") == L"1";
    // Tests of a hanging helper need not wait the whole deadline.
    const std::wstring deadline = Environment(L"LUMVEX_DECODE_HOST_DEADLINE_MS");
    if (!deadline.empty()) o.deadlineMs = std::clamp(int(std::wcstol(deadline.c_str(), nullptr, 10)), 1000, o.deadlineMs);
    return o;
}

bool HelperProcess::start() {
    end();
    if (options_.exe.empty()) return false;
    static std::atomic<unsigned> serial{0};
    const std::wstring name = L"\\\\.\\pipe\\lumvex-decode-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(serial++);
    unique_kernel pipe(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                        PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                        1, 64 * 1024, 64 * 1024, 0, nullptr));
    if (pipe.get() == INVALID_HANDLE_VALUE) pipe.release();
    if (!pipe) return false;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    unique_file client(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr));
    if (!client) return false;
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(client.get(), &mode, nullptr, nullptr);

    // Only the pipe's end is handed down, where the platform lets us say so.
    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = client.get();
    si.StartupInfo.hStdOutput = client.get();
    si.StartupInfo.hStdError = nullptr;
    SIZE_T listBytes = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listBytes);
    std::vector<char> list(listBytes);
    HANDLE handed = client.get();
    DWORD flags = CREATE_SUSPENDED | CREATE_NO_WINDOW;
    if (listBytes && InitializeProcThreadAttributeList(reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data()), 1, 0, &listBytes)) {
        si.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
        if (UpdateProcThreadAttribute(si.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handed, sizeof handed,
                                      nullptr, nullptr))
            flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
    std::wstring command = L"\"" + options_.exe + L"\" " + kHostSwitch;
    if (options_.markers) command += std::wstring(L" ") + kMarkersSwitch;
    // At low integrity where the platform gives it; as this process where it does not.
    PROCESS_INFORMATION pi{};
    const unique_kernel lowered = lowerNext_ ? LoweredToken() : unique_kernel{};
    lowered_ = lowered && CreateProcessAsUserW(lowered.get(), options_.exe.c_str(), command.data(), nullptr, nullptr,
                                               TRUE, flags, nullptr, nullptr, &si.StartupInfo, &pi);
    const BOOL started = lowered_ || CreateProcessW(options_.exe.c_str(), command.data(), nullptr, nullptr, TRUE, flags,
                                                    nullptr, nullptr, &si.StartupInfo, &pi);
    if (si.lpAttributeList) DeleteProcThreadAttributeList(si.lpAttributeList);
    if (!started) return false;
    unique_kernel process(pi.hProcess), thread(pi.hThread);

    // Held by the job from its first instruction: no children, a commit limit, gone with us.
    unique_kernel job(CreateJobObjectW(nullptr, nullptr));
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION li{};
        li.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_ACTIVE_PROCESS |
                                              JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
        li.BasicLimitInformation.ActiveProcessLimit = 1;
        if (options_.memoryLimit) {
            li.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
            li.ProcessMemoryLimit = static_cast<SIZE_T>(options_.memoryLimit);
        }
        SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &li, sizeof li);
        JOBOBJECT_BASIC_UI_RESTRICTIONS ui{JOB_OBJECT_UILIMIT_HANDLES | JOB_OBJECT_UILIMIT_READCLIPBOARD |
                                           JOB_OBJECT_UILIMIT_WRITECLIPBOARD | JOB_OBJECT_UILIMIT_SYSTEMPARAMETERS |
                                           JOB_OBJECT_UILIMIT_DISPLAYSETTINGS | JOB_OBJECT_UILIMIT_EXITWINDOWS |
                                           JOB_OBJECT_UILIMIT_DESKTOP};
        SetInformationJobObject(job.get(), JobObjectBasicUIRestrictions, &ui, sizeof ui);
        if (!AssignProcessToJobObject(job.get(), process.get())) job.reset();
    }
    if (ResumeThread(thread.get()) == DWORD(-1)) {
        TerminateProcess(process.get(), 1);
        return false;
    }
    event_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event_) {
        TerminateProcess(process.get(), 1);
        return false;
    }
    job_ = std::move(job);
    process_ = std::move(process);
    pipe_ = std::move(pipe);
    processId_ = pi.dwProcessId;
    answered_ = false;
    return true;
}

bool HelperProcess::await(OVERLAPPED& ov, DWORD& bytes, ULONGLONG deadline) {
    const HANDLE handles[] = {ov.hEvent, process_.get()};
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= deadline ? 0 : DWORD(std::min<ULONGLONG>(deadline - now, INFINITE - 1));
    const DWORD r = WaitForMultipleObjects(2, handles, FALSE, left);
    if (r == WAIT_OBJECT_0 && GetOverlappedResult(pipe_.get(), &ov, &bytes, FALSE)) return true;
    if (r != WAIT_OBJECT_0) {
        // Gone, or past the deadline: the transfer must be over before `ov` goes.
        CancelIoEx(pipe_.get(), &ov);
        GetOverlappedResult(pipe_.get(), &ov, &bytes, TRUE);
    }
    // A hang is the file's doing; so is a crash, which ends the helper with its exception's
    // code (see EndAtOnce). Any other end, the pipe broken by it, was a kill from outside.
    // A process whose pipe broke is ending, but on a busy machine its end may take seconds
    // to be seen: too short a wait would blame the file for an outside kill.
    DWORD code = 0;
    const bool ended = r != WAIT_TIMEOUT && WaitForSingleObject(process_.get(), 10000) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process_.get(), &code);
    const bool refused = ended && refusedLowered(0);
    lastEndWasFault_ = !refused && (!ended || code >= 0xC0000000);
    return false;
}

bool HelperProcess::refusedLowered(DWORD waitMs) {
    DWORD code = 0;
    if (!lowered_ || answered_ || WaitForSingleObject(process_.get(), waitMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.get(), &code) || !RefusedAtStart(code))
        return false;
    lowerNext_ = false;
    return true;
}

std::optional<std::vector<std::byte>> HelperProcess::exchange(const std::vector<std::byte>& request, int deadlineMs) {
    lastEndWasFault_ = true;
    if (!pipe_ || !process_) return std::nullopt;
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(std::max(deadlineMs, 0));
    OVERLAPPED ov{};
    ov.hEvent = event_.get();
    DWORD bytes = 0;
    ResetEvent(ov.hEvent);
    const bool sent = (WriteFile(pipe_.get(), request.data(), DWORD(request.size()), nullptr, &ov) ||
                       GetLastError() == ERROR_IO_PENDING) &&
                      await(ov, bytes, deadline) && bytes == request.size();
    if (!sent) {
        lastEndWasFault_ = false;  // it never had the file
        refusedLowered(10000);
        return std::nullopt;
    }
    std::vector<std::byte> answer(4096);
    ov = OVERLAPPED{};
    ov.hEvent = event_.get();
    ResetEvent(ov.hEvent);
    if (!ReadFile(pipe_.get(), answer.data(), DWORD(answer.size()), nullptr, &ov) && GetLastError() != ERROR_IO_PENDING)
        return std::nullopt;
    if (!await(ov, bytes, deadline)) return std::nullopt;
    answered_ = true;
    answer.resize(bytes);
    return answer;
}

void HelperProcess::end() {
    if (process_) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), 5000);
    }
    pipe_.reset();
    process_.reset();
    job_.reset();  // and with it, anything the helper left behind
    event_.reset();
    processId_ = 0;
}

bool HelperProcess::reachedMemoryLimit() {
    if (!job_ || !options_.memoryLimit) return false;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION li{};
    if (!QueryInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &li, sizeof li, nullptr)) return false;
    // Within a step of the limit: allocations were refused, or nearly.
    return li.PeakProcessMemoryUsed + (16u << 20) >= options_.memoryLimit;
}

uint64_t HelperProcess::takeSection(uint64_t section, bool lent) {
    HANDLE mine = nullptr;
    if (!process_ || !DuplicateHandle(process_.get(), SectionOf(section), GetCurrentProcess(), &mine, 0, FALSE,
                                      DUPLICATE_SAME_ACCESS | (lent ? 0 : DUPLICATE_CLOSE_SOURCE)))
        return 0;
    return reinterpret_cast<uintptr_t>(mine);
}

namespace {
// A 32-bit bitmap on the section's memory from `offset` on (`height` negative: rows
// top-down): it lives in the very memory the helper wrote, nothing is copied. Where the
// platform cannot, one copy.
HBITMAP BitmapOnSection(HANDLE section, uint64_t offset, int width, int height) {
    BITMAPINFO bmi = BottomUp32(width, height);
    void* bits = nullptr;
    if (HBITMAP b = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, section, static_cast<DWORD>(offset))) return b;
    const uint64_t bytes = uint64_t(width) * uint64_t(std::abs(height)) * 4;
    const auto* view = static_cast<const std::byte*>(
        MapViewOfFile(section, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(offset + bytes)));
    if (!view) return nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (b) std::memcpy(bits, view + offset, static_cast<size_t>(bytes));
    UnmapViewOfFile(view);
    return b;
}
}  // namespace

HBITMAP BitmapFromAnswer(const HostAnswer& a) {
    unique_kernel section(SectionOf(a.section));
    if (a.status != HostStatus::Bitmap || !section) return nullptr;
    return BitmapOnSection(section.get(), 0, a.width, a.height);
}

namespace {
// This process's view of the helper's pixels is new: each page is mapped in when first read.
// Read here, on the thread that waited for the decode, rather than by the first drawing.
// A large picture's drawing at full size reads only a part of it: that is left to it.
void MapIn(HBITMAP b) {
    constexpr size_t kMapInBytes = size_t{32} << 20;
    DIBSECTION ds{};
    if (!b || GetObjectW(b, sizeof ds, &ds) != sizeof ds || !ds.dsBm.bmBits) return;
    const size_t bytes = size_t(ds.dsBm.bmWidthBytes) * size_t(std::abs(ds.dsBm.bmHeight));
    if (bytes > kMapInBytes) return;
    const volatile uint8_t* p = static_cast<const uint8_t*>(ds.dsBm.bmBits);
    for (size_t i = 0; i < bytes; i += 4096) (void)p[i];
}
}  // namespace

DecodedBitmapPtr DecodedFromAnswer(const HostAnswer& a, HBITMAP* made, HBITMAP* madeReduced) {
    unique_kernel section(SectionOf(a.section));
    if (a.status != HostStatus::Bitmap || !section) return nullptr;
    HBITMAP bitmap = BitmapOnSection(section.get(), 0, a.width, a.height);
    if (made) *made = bitmap;
    // The helper's copy is taken when it is the one this screen needs (the helper may see
    // another desktop); otherwise it is made here, as for any other decode.
    const int factor = ReductionForScreen(a.width, a.height);
    const bool fits = factor >= 2 && a.reducedWidth == a.width / factor && a.reducedHeight == a.height / factor;
    unique_bitmap reduced;
    if (bitmap && fits)
        reduced.reset(BitmapOnSection(section.get(), uint64_t(a.width) * uint64_t(a.height) * 4, a.reducedWidth,
                                      -a.reducedHeight));
    if (madeReduced) *madeReduced = reduced.get();
    MapIn(bitmap);
    MapIn(reduced.get());
    return DecodedFromBitmap(bitmap, {a.fullWidth, a.fullHeight}, std::move(reduced),
                             {a.reducedWidth, a.reducedHeight});
}

namespace {
// A metafile's bits, taken as a picture once they pass the same checks a metafile file does.
PicturePtr PictureFromMetafileAnswer(const HostAnswer& a) {
    unique_kernel section(SectionOf(a.section));
    if (a.status != HostStatus::Metafile || !section) return nullptr;
    const void* view = MapViewOfFile(section.get(), FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(a.bytes));
    if (!view) return nullptr;
    const std::span bytes(static_cast<const std::byte*>(view), static_cast<size_t>(a.bytes));
    PicturePtr picture = PictureLoaderMayRead(bytes) ? PictureFromMemory(view, bytes.size()) : nullptr;
    UnmapViewOfFile(view);
    return picture;
}

// The picture loader's answer as a picture; takes the section over.
PicturePtr PictureFromAnswer(const HostAnswer& a) {
    if (a.status == HostStatus::Metafile) return PictureFromMetafileAnswer(a);
    HBITMAP b = BitmapFromAnswer(a);
    return b ? PictureFromBitmap(b, /*premultipliedAlpha=*/true) : nullptr;
}
}  // namespace

HostedPictureLoader::HostedPictureLoader(Win32PictureLoader& local, HelperOptions options)
    : local_(local), helper_(options), host_(helper_, options.deadlineMs) {}

DecodedBitmapPtr HostedPictureLoader::decodeWithEngine(const std::string& path, int quarterTurns, bool mirror,
                                                       DecodeSize target) {
    giveBackUnused();
    const DecodeHost::Result r = host_.decode({HostOp::Engine, path, quarterTurns, mirror, target});
    if (r.outcome == DecodeHost::Outcome::InProcess) return local_.decodeWithEngine(path, quarterTurns, mirror, target);
    HBITMAP made = nullptr, madeReduced = nullptr;
    DecodedBitmapPtr decoded = DecodedFromAnswer(r.answer, &made, &madeReduced);
    if (r.answer.lent) watchLent(r.generation, r.answer.lentId, {made, madeReduced});
    return decoded;
}

namespace {
// The pixels a bitmap made on a lent section lies on, null once the bitmap is gone. A
// handle the system gave to another object since is not that bitmap: its pixels lie elsewhere.
void* BitsOf(HBITMAP b) {
    DIBSECTION ds{};
    if (!b || GetObjectType(b) != OBJ_BITMAP || GetObjectW(b, sizeof ds, &ds) != sizeof ds) return nullptr;
    return ds.dsBm.bmBits;
}
}  // namespace

void HostedPictureLoader::watchLent(uint64_t generation, uint64_t id, std::array<HBITMAP, 2> made) {
    Lent lent{generation, id, made, {BitsOf(made[0]), BitsOf(made[1])}};
    if (!lent.bits[0] && !lent.bits[1]) {
        host_.giveBack(generation, id);  // nothing was made on it
        return;
    }
    std::lock_guard lock(lentLock_);
    lent_.push_back(lent);
}

void HostedPictureLoader::giveBackUnused() {
    std::lock_guard lock(lentLock_);
    std::erase_if(lent_, [&](const Lent& l) {
        for (size_t i = 0; i < l.made.size(); ++i)
            if (l.bits[i] && BitsOf(l.made[i]) == l.bits[i]) return false;
        // Every bitmap made on it is deleted, and with it the viewer's view of its pixels.
        host_.giveBack(l.generation, l.id);
        return true;
    });
}

DecodedBitmapPtr HostedPictureLoader::decodeWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) {
    giveBackUnused();
    const DecodeHost::Result r = host_.decode({HostOp::GdiPlus, path, quarterTurns, mirror, {}});
    if (r.outcome == DecodeHost::Outcome::InProcess) return local_.decodeWithGdiPlus(path, quarterTurns, mirror);
    return DecodedFromBitmap(BitmapFromAnswer(r.answer));
}

namespace {
// The picture loader's answer, made a picture on the user-interface thread: a metafile's
// bits or a bitmap in shared memory, or, with no helper to be had, the load itself.
struct PictureLoaderAnswer : DecodedBitmap {
    explicit PictureLoaderAnswer(HostAnswer a) : answer(a) {}
    ~PictureLoaderAnswer() override {
        if (answer.section) CloseHandle(SectionOf(std::exchange(answer.section, 0)));
    }
    HostAnswer answer;
    std::optional<HostRequest> inProcess;  // the request to load here instead
};
}  // namespace

DecodedBitmapPtr HostedPictureLoader::decodeWithPictureLoader(const std::string& path, int quarterTurns, bool mirror) {
    giveBackUnused();
    const HostRequest request{HostOp::PictureLoader, path, quarterTurns, mirror, {}};
    DecodeHost::Result r = host_.decode(request);
    auto answer = std::make_unique<PictureLoaderAnswer>(r.answer);
    if (r.outcome == DecodeHost::Outcome::InProcess) answer->inProcess = request;
    else if (r.answer.status != HostStatus::Bitmap && r.answer.status != HostStatus::Metafile) return nullptr;
    return answer;
}

PicturePtr HostedPictureLoader::pictureFromDecoded(DecodedBitmapPtr decoded) {
    auto* loaded = dynamic_cast<PictureLoaderAnswer*>(decoded.get());
    if (!loaded) return local_.pictureFromDecoded(std::move(decoded));
    if (const std::optional<HostRequest>& r = loaded->inProcess)
        return local_.loadWithPictureLoader(r->path, r->quarterTurns, r->mirror);
    return PictureFromAnswer(std::exchange(loaded->answer, {}));
}

PicturePtr HostedPictureLoader::loadWithGdiPlus(const std::string& path, int quarterTurns, bool mirror) {
    giveBackUnused();
    const DecodeHost::Result r = host_.decode({HostOp::GdiPlus, path, quarterTurns, mirror, {}});
    if (r.outcome == DecodeHost::Outcome::InProcess) return local_.loadWithGdiPlus(path, quarterTurns, mirror);
    HBITMAP b = BitmapFromAnswer(r.answer);
    return b ? PictureFromBitmap(b, /*premultipliedAlpha=*/true) : nullptr;
}

PicturePtr HostedPictureLoader::loadWithPictureLoader(const std::string& path, int quarterTurns, bool mirror) {
    giveBackUnused();
    const DecodeHost::Result r = host_.decode({HostOp::PictureLoader, path, quarterTurns, mirror, {}});
    if (r.outcome == DecodeHost::Outcome::InProcess) return local_.loadWithPictureLoader(path, quarterTurns, mirror);
    return PictureFromAnswer(r.answer);
}

uint64_t HostedPictureLoader::processMemoryBytes() const { return local_.processMemoryBytes(); }

bool IsDecodeHostSwitch(std::wstring_view arguments) {
    const size_t start = arguments.find_first_not_of(L" \t");
    return start != std::wstring_view::npos && arguments.substr(start).starts_with(kHostSwitch);
}

int RunDecodeHost(std::wstring_view arguments) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(EndAtOnce);
    const bool markers = arguments.find(kMarkersSwitch) != std::wstring_view::npos;
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!in || in == INVALID_HANDLE_VALUE || !out || out == INVALID_HANDLE_VALUE) return kHostCouldNotStart;
    // The engine keeps what it decodes in memory, under the job's limit, never in a temporary
    // file: a lowered helper may write no temporary folder of its user's, and a helper ended
    // in the middle of a decode would leave the file behind.
    SetEnvironmentVariableW(L"VIPS_DISC_THRESHOLD", L"1024g");
    // Drawings with text: the engine's font lookup keeps what it learns of the fonts in the
    // user's local cache folder first, which a helper at low integrity may not write, then in
    // this one, which it may (and so does not scan every font again in every helper).
    const std::wstring cache = LowIntegrityCacheFolder();
    if (!cache.empty()) SetEnvironmentVariableW(L"XDG_CACHE_HOME", cache.c_str());
    OleSession ole;
    GdiPlusSession gdiplus;
    DecodingEngineSession engine;
    Win32FileSystem fs;
    Win32PictureLoader loader;
    DecodingEngine::BesideProgram().available();  // loaded now, before the first request waits
    std::vector<std::byte> buffer(kMaxRequestBytes);
    SectionPool pool;
    for (;;) {
        DWORD got = 0;
        // Ends when the viewer goes (or sends what no viewer sends).
        if (!ReadFile(in, buffer.data(), DWORD(buffer.size()), &got, nullptr)) return 0;
        const std::optional<HostRequest> request = DecodeRequest(std::span(buffer.data(), got));
        HostAnswer answer;
        try {
            if (request) answer = Serve(*request, loader, fs, markers, pool);
        } catch (...) {
            answer = {};  // no memory for it: nothing decoded
        }
        const std::vector<std::byte> bytes = EncodeAnswer(answer);
        DWORD put = 0;
        if (!WriteFile(out, bytes.data(), DWORD(bytes.size()), &put, nullptr)) return 0;
    }
}

}  // namespace lumvex::win
