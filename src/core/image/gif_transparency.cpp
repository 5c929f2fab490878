#include "core/image/gif_transparency.h"

#include <cstddef>
#include <cstring>
#include <optional>

namespace lumvex {
namespace {

constexpr std::size_t kHeader = 6, kScreen = 7;
constexpr std::uint8_t kExtension = 0x21, kImage = 0x2C, kControl = 0xF9;

// Where the first image descriptor starts and where the graphic control extension that
// applies to it starts (0 when there is none); none when the blocks cannot be followed.
struct FirstImage {
    std::size_t image = 0;
    std::size_t control = 0;
};

std::optional<FirstImage> FindFirstImage(const std::vector<std::uint8_t>& g) {
    if (g.size() < kHeader + kScreen || std::memcmp(g.data(), "GIF8", 4) != 0 || (g[4] != '7' && g[4] != '9') || g[5] != 'a')
        return std::nullopt;
    std::size_t at = kHeader + kScreen;
    if (g[10] & 0x80) at += 3 * (std::size_t{2} << (g[10] & 7));  // the global colour table
    FirstImage found;
    while (at < g.size()) {
        if (g[at] == kImage) {
            if (g.size() - at < 10) return std::nullopt;
            found.image = at;
            return found;
        }
        if (g[at] != kExtension || g.size() - at < 2) return std::nullopt;
        const std::size_t start = at;
        const bool control = g[at + 1] == kControl;
        at += 2;
        // The sub-blocks, up to the empty one.
        while (at < g.size() && g[at] != 0) at += std::size_t{g[at]} + 1;
        if (at >= g.size()) return std::nullopt;
        ++at;
        if (control) {
            if (at - start != 8 || g[start + 2] != 4) return std::nullopt;
            found.control = start;
        }
    }
    return std::nullopt;
}

}  // namespace

bool IsWellFormedGif(const std::vector<std::uint8_t>& gif) { return FindFirstImage(gif).has_value(); }

bool MarkGifTransparent(std::vector<std::uint8_t>& gif, std::uint8_t index) {
    const std::optional<FirstImage> first = FindFirstImage(gif);
    if (!first) return false;
    if (first->control) {
        gif[first->control + 3] |= 0x01;  // packed fields: transparent colour flag
        gif[first->control + 6] = index;
        return true;
    }
    // Disposal unspecified, no user input, no delay.
    const std::uint8_t control[] = {kExtension, kControl, 4, 0x01, 0, 0, index, 0};
    gif.insert(gif.begin() + static_cast<std::ptrdiff_t>(first->image), std::begin(control), std::end(control));
    gif[4] = '9';
    return true;
}

}  // namespace lumvex
