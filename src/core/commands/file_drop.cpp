#include "core/commands/file_drop.h"

#include "core/util/text.h"

namespace lumvex {
namespace {

void PutU16(std::vector<std::uint8_t>& out, char16_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> BuildFileDropBlock(const std::vector<std::string>& paths) {
    constexpr std::uint32_t kHeaderBytes = 20;
    std::vector<std::uint8_t> out;
    PutU32(out, kHeaderBytes);  // where the names start
    PutU32(out, 0);             // drop point x
    PutU32(out, 0);             // drop point y
    PutU32(out, 0);             // the point is in the client area
    PutU32(out, 1);             // the names are wide characters
    for (const std::string& path : paths) {
        for (size_t i = 0; i < path.size();) {
            char32_t c = NextCodePoint(path, i);
            if (c >= 0x10000) {
                c -= 0x10000;
                PutU16(out, static_cast<char16_t>(0xD800 + (c >> 10)));
                PutU16(out, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
            } else {
                PutU16(out, static_cast<char16_t>(c));
            }
        }
        PutU16(out, 0);
    }
    PutU16(out, 0);
    return out;
}

}  // namespace lumvex
