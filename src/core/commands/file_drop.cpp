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
        // The same conversion as every other name handed to the system, lone surrogates kept.
        for (char16_t unit : ToUtf16(path)) PutU16(out, unit);
        PutU16(out, 0);
    }
    PutU16(out, 0);
    return out;
}

}  // namespace lumvex
