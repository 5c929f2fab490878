#include "core/gif/gif_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace lumvex {

namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kApplicationLabel = 0xFF;
constexpr uint32_t kInt16Max = 32767;
// Offset of the global colour table: signature (6) + logical screen descriptor (7).
constexpr int64_t kGlobalTableOffset = 13;

// Every read past the end of the file ends the parse; thrown only inside the parser.
struct EndOfFile {};

int64_t tableEntries(int sizeField) { return int64_t{2} << sizeField; }

char asciiLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }
char asciiUpper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

bool equalsFolded(const std::string& s, const char* want, char (*fold)(char)) {
    if (s.size() != std::strlen(want)) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (fold(s[i]) != want[i]) return false;
    return true;
}

// A read position over the file with a small read-ahead window. The parser walks block
// headers and sub-block size bytes; skipping data moves the position without reading it.
// The window holds any block header whole and reaches the next size byte of a chain of
// small sub-blocks; it stays small so that each file read is bounded and a load costs a
// fixed amount per block, never a pass over the image data.
class Cursor {
public:
    Cursor(ByteFile& file, int64_t size) : file_(file), size_(size) {}

    int64_t pos() const { return pos_; }
    // Moves anywhere, even past the end: the next read then fails.
    void seek(int64_t p) { pos_ = p; }
    void skip(int64_t n) { pos_ += n; }

    uint8_t byte() {
        uint8_t b;
        bytesAt(pos_, &b, 1);
        pos_ += 1;
        return b;
    }

    // Unsigned little-endian number of 1 to 4 bytes.
    uint32_t number(int n) {
        std::array<uint8_t, 4> b{};
        bytesAt(pos_, b.data(), n);
        pos_ += n;
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
        return v;
    }

    std::string text(int n) {
        std::string s(static_cast<size_t>(n), '\0');
        bytesAt(pos_, reinterpret_cast<uint8_t*>(s.data()), n);
        pos_ += n;
        return s;
    }

    // A colour table entry read as a 24-bit little-endian number (0x00BBGGRR); the
    // position does not move.
    int32_t colorAt(int64_t offset) {
        std::array<uint8_t, 3> b{};
        bytesAt(offset, b.data(), 3);
        return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16));
    }

    // Passes a chain of data sub-blocks: each size byte n is followed by n bytes, and a
    // zero size ends the chain. Every step reads a byte, so a chain cannot loop forever.
    void skipSubBlocks() {
        for (;;) {
            const uint8_t n = byte();
            if (n == 0) return;
            pos_ += n;
        }
    }

private:
    void bytesAt(int64_t at, uint8_t* dst, int n) {
        if (at < 0 || at > size_ - n) throw EndOfFile{};
        if (at < winStart_ || at + n > winStart_ + winLen_) {
            winStart_ = at;
            winLen_ = static_cast<int64_t>(std::min<int64_t>(kWindow, size_ - at));
            if (!file_.read(static_cast<uint64_t>(at),
                            std::as_writable_bytes(std::span(window_.data(), static_cast<size_t>(winLen_))))) {
                winLen_ = 0;
                throw EndOfFile{};
            }
        }
        std::memcpy(dst, window_.data() + (at - winStart_), static_cast<size_t>(n));
    }

    static constexpr int64_t kWindow = 256;
    ByteFile& file_;
    const int64_t size_;
    int64_t pos_ = 0;
    int64_t winStart_ = 0;
    int64_t winLen_ = 0;
    std::array<uint8_t, kWindow> window_{};
};

// The colour of entry `index` of the table at 0-based `tableOffset` with `entries` entries.
int32_t tableColor(Cursor& c, int64_t tableOffset, int32_t index, int64_t entries) {
    if (index < 0) return index;
    if (index >= entries) return 0;
    return c.colorAt(tableOffset + 3 * int64_t{index});
}

}  // namespace

struct GifReader::Parsed {
    Record rec;
    std::vector<GifFrame> frames;
    int32_t largestSpan = 0;
};

bool GifReader::parse(ByteFile& file, Parsed& out) {
    const uint64_t fileSize = file.size();
    // Frame offsets are 32-bit; a GIF of 2 GB or more is not something to animate.
    if (fileSize < 20 || fileSize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    Cursor c(file, static_cast<int64_t>(fileSize));
    Record& rec = out.rec;
    std::vector<GifFrame>& frames = out.frames;

    try {
        rec.version = c.text(6);
        if (!equalsFolded(rec.version, "gif89a", asciiLower) && !equalsFolded(rec.version, "gif87a", asciiLower))
            return false;

        const uint32_t screenCx = c.number(2);
        const uint32_t screenCy = c.number(2);
        if (screenCx > kInt16Max || screenCy > kInt16Max) return false;
        rec.logicalCx = static_cast<int16_t>(screenCx);
        rec.logicalCy = static_cast<int16_t>(screenCy);

        const uint8_t screenFlags = c.byte();
        const bool hasGlobalTable = (screenFlags & 0x80) != 0;
        const int64_t globalEntries = hasGlobalTable ? tableEntries(screenFlags & 7) : 0;
        if (hasGlobalTable) {
            const int32_t bkgIndex = c.byte();
            rec.bkgColor = tableColor(c, kGlobalTableOffset, bkgIndex, globalEntries);
        } else {
            rec.bkgColor = 0;
        }
        // The pixel aspect ratio byte is of no use to us.
        c.seek(kGlobalTableOffset + 3 * globalEntries);

        // A graphic control extension opens a frame that the next image descriptor completes.
        std::optional<GifFrame> pending;
        int32_t pendingTransparentIndex = -1;

        for (;;) {
            const int64_t blockAt = c.pos();
            const uint8_t introducer = c.byte();
            if (introducer == 0x00) continue;  // stray padding between blocks

            if (introducer == kExtensionIntroducer) {
                const int64_t labelAt = c.pos();
                const uint8_t label = c.byte();
                if (label == kApplicationLabel && frames.empty()) {
                    c.skip(1);  // block size, 11 in every writer we know
                    const std::string identifier = c.text(8);
                    if (equalsFolded(identifier, "NETSCAPE", asciiUpper)) {
                        c.skip(3);  // authentication code
                        if (c.byte() == 3) {
                            c.skip(1);  // sub-block id
                            const uint32_t loops = c.number(2);
                            if (loops > kInt16Max) return false;
                            rec.maxLoops = static_cast<int16_t>(loops < 1 ? 0 : loops);
                        } else {
                            c.skip(-1);  // that byte was the next sub-block's size
                        }
                    } else {
                        c.skip(3);
                    }
                    c.skipSubBlocks();
                } else if (label == kGraphicControlLabel) {
                    if (rec.headerLen == 0) {
                        rec.headerLen = static_cast<int32_t>(blockAt + 1);
                        rec.headerEndsWithIntroducer = true;
                    }
                    // A graphic control extension that no image followed is dropped.
                    pending.emplace();
                    pending->setFrameDataStart(static_cast<int32_t>(labelAt));
                    c.skip(1);  // block size, always 4
                    const uint8_t flags = c.byte();
                    const uint8_t disposal = (flags >> 2) & 7;
                    pending->setFrameDisposal(disposal);
                    pending->setIsTransparent((flags & 1) != 0);
                    if (disposal == 3) rec.usesRestorePrev = true;
                    const uint32_t delay = c.number(2);
                    if (delay * 10 > kInt16Max) return false;
                    pending->setFrameDelay(static_cast<int16_t>(delay * 10));
                    if (pending->isTransparent()) pendingTransparentIndex = c.byte();
                    c.seek(labelAt + 7);  // past the block terminator
                } else {
                    c.skipSubBlocks();  // comments, plain text, anything unknown
                }
                continue;
            }

            if (introducer == kImageSeparator) {
                GifFrame frame;
                if (pending) {
                    frame = *pending;
                } else {
                    // An image without a graphic control extension of its own (the images of a
                    // GIF87a animation, or of a GIF89a file that holds several) is a frame with
                    // the defaults: no delay, no disposal, opaque. Its slice starts at its
                    // separator; when no frame-opening block came before, the header ends there.
                    if (rec.headerLen == 0) rec.headerLen = static_cast<int32_t>(blockAt);
                    frame.setFrameDataStart(static_cast<int32_t>(blockAt));
                    frame.setSliceStartsAtImage(true);
                    // Made here as the first assignments, so that these are the loaded values.
                    frame.setFrameDelay(0);
                    frame.setFrameDisposal(0);
                }
                std::array<uint32_t, 4> box{};  // left, top, width, height
                for (uint32_t& v : box) {
                    v = c.number(2);
                    if (v > kInt16Max) return false;
                }
                static_cast<void>(frame.setFrameLeft(static_cast<int32_t>(box[0])));
                static_cast<void>(frame.setFrameTop(static_cast<int32_t>(box[1])));
                frame.setFrameWidth(static_cast<int16_t>(box[2]));
                frame.setFrameHeight(static_cast<int16_t>(box[3]));

                const uint8_t imageFlags = c.byte();
                const bool hasLocalTable = (imageFlags & 0x80) != 0;
                const int64_t localOffset = c.pos();
                const int64_t localEntries = hasLocalTable ? tableEntries(imageFlags & 7) : 0;
                c.skip(3 * localEntries + 1);  // local table and the LZW minimum code size

                if (frame.isTransparent()) {
                    // A frame with no colour table at all has no entry for its index: black,
                    // as for any index past the end of a table.
                    int32_t color = 0;
                    if (hasLocalTable)
                        color = tableColor(c, localOffset, pendingTransparentIndex, localEntries);
                    else if (hasGlobalTable)
                        color = tableColor(c, kGlobalTableOffset, pendingTransparentIndex, globalEntries);
                    frame.setFrameTransparentColor(color);
                } else {
                    frame.setFrameTransparentColor(-1);
                }

                c.skipSubBlocks();
                frame.setFrameDataEnd(static_cast<int32_t>(c.pos()));
                frames.push_back(frame);
                pending.reset();
                pendingTransparentIndex = -1;
                continue;
            }

            if (introducer == kTrailer) break;

            c.skipSubBlocks();  // not a block we know: treat it as a sub-block chain
        }
    } catch (const EndOfFile&) {
        return false;
    }

    if (frames.empty()) return false;

    for (const GifFrame& f : frames) {
        out.largestSpan = std::max(out.largestSpan, f.FrameDataEnd() - f.FrameDataStart());
        // Offsets are not added: a frame pushed out by its offset is clipped, not grown into.
        rec.logicalCx = std::max(rec.logicalCx, f.FrameWidth());
        rec.logicalCy = std::max(rec.logicalCy, f.FrameHeight());
    }
    if (frames.size() > 1 && rec.maxLoops < 0) rec.maxLoops = 0;
    return true;
}

bool GifReader::LoadGIF(const std::string& path) {
    try {
        std::unique_ptr<ByteFile> file = source_.open(path);
        if (!file) return false;
        Parsed parsed;
        if (!parse(*file, parsed)) return false;

        // The header without its trailing introducer, the introducer or not, one frame's
        // slice and the trailer.
        std::vector<std::byte> buf(headerCore(parsed.rec) + 1 + static_cast<size_t>(parsed.largestSpan) + 1);
        if (!file->read(0, std::span(buf).first(static_cast<size_t>(parsed.rec.headerLen)))) return false;

        file_ = std::move(file);
        rec_ = std::move(parsed.rec);
        frames_ = std::move(parsed.frames);
        streamBuf_ = std::move(buf);
        fileName_ = path;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void GifReader::UnloadGIF() {
    file_.reset();
    frames_ = {};
    streamBuf_ = {};
    fileName_.clear();
}

bool GifReader::ColorFromTable(int32_t seekIdx, int32_t& tIndex, uint8_t nrColors) const {
    if (!file_) return false;
    if (tIndex < 0) return true;
    // Size fields above 7 only come from hosts; every index fits in such a table.
    if (nrColors < 31 && tIndex >= (int64_t{2} << nrColors)) {
        tIndex = 0;
        return true;
    }
    const int64_t at = int64_t{seekIdx} - 1 + 3 * int64_t{tIndex};
    if (at < 0) return false;
    std::array<uint8_t, 3> b{};
    if (!file_->read(static_cast<uint64_t>(at), std::as_writable_bytes(std::span(b)))) return false;
    tIndex = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16));
    return true;
}

int32_t GifReader::gifAnimationTime() const {
    int64_t total = 0;
    for (const GifFrame& f : frames_) total += std::max(f.frameDelay(), minFrameDelay_);
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

int32_t GifReader::gifTransparencyState() const {
    int mask = 0;
    for (const GifFrame& f : frames_) mask |= f.isTransparent() ? 1 : 2;
    return mask == 1 ? 1 : mask == 3 ? 2 : 0;
}

GifFrame* GifReader::Frame(int32_t index) {
    if (index < 1 || index > gifFrameCount()) return nullptr;
    return &frames_[static_cast<size_t>(index - 1)];
}

const GifFrame* GifReader::Frame(int32_t index) const {
    return const_cast<GifReader*>(this)->Frame(index);
}

bool GifReader::RemoveFrame(int32_t index) {
    if (!Frame(index)) return false;
    frames_.erase(frames_.begin() + (index - 1));
    return true;
}

std::optional<std::vector<std::byte>> GifReader::FileBytes() const {
    if (!file_) return std::nullopt;
    try {
        std::vector<std::byte> bytes(static_cast<size_t>(file_->size()));
        if (!file_->read(0, bytes)) return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::span<const std::byte> GifReader::FrameStream(int32_t index) {
    const GifFrame* frame = Frame(index);
    if (!frame || !file_) return {};
    const auto span = static_cast<size_t>(frame->FrameDataEnd() - frame->FrameDataStart());
    // Whether the stream has an introducer after the shared header follows where this frame's
    // slice starts, not its place in the list (frames can be removed): a slice that starts at
    // its extension's label needs one, a slice that starts at its image separator must not
    // have one. The byte is put back on every build, since a slice may have been read over it.
    size_t at = headerCore(rec_);
    if (!frame->sliceStartsAtImage()) streamBuf_[at++] = std::byte{kExtensionIntroducer};
    if (at + span + 1 > streamBuf_.size()) return {};
    // The slice goes straight into the preallocated buffer: nothing is allocated per frame.
    if (!file_->read(static_cast<uint64_t>(frame->FrameDataStart()), std::span(streamBuf_).subspan(at, span)))
        return {};
    streamBuf_[at + span] = std::byte{kTrailer};
    return std::span<const std::byte>(streamBuf_).first(at + span + 1);
}

PicturePtr GifReader::FrameImage(int32_t index, PictureDecoder& decoder) {
    const std::span<const std::byte> stream = FrameStream(index);
    if (stream.size() < 2) return nullptr;
    return decoder.pictureFromBytes(stream);
}

}  // namespace lumvex
