/*
 * Text helpers for paths and the command line. Folder and file name are split only at the last
 * backslash, while the absolute-path test also accepts forward slashes.
 */
#include "core/app/paths.h"

#include <algorithm>

#include "core/util/text.h"

namespace lumvex {

std::string GetFolderOfPath(std::string_view path) {
    size_t p = path.rfind('\\');
    // For "a\b\c.jpg" this gives "a\b"; "a/b.jpg" gives "", because '/' is not a separator here.
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p));
}

std::string GetFileNameOfPath(std::string_view path) {
    size_t p = path.rfind('\\');
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string TrimAtNull(std::string_view text) {
    size_t p = text.find('\0');
    return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

void RemoveQuotes(std::string& text) { text.erase(std::remove(text.begin(), text.end(), '"'), text.end()); }

std::string CleanCommandLine(std::string_view raw) {
    std::string s(TrimBlanks(raw));
    RemoveQuotes(s);
    return s;
}

bool IsAbsolutePath(std::string_view p) {
    if (p.size() >= 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) return true;
    return p.size() >= 2 && (p[0] == '\\' || p[0] == '/') && (p[1] == '\\' || p[1] == '/');
}

// Only 0 and 1 have colours of their own; any other value, negative ones included, gets the
// default.
uint32_t BackColorRgb(int32_t backColor) {
    switch (backColor) {
        case 0: return 0x808080;
        case 1: return 0x000000;
        default: return 0xFFFFFF;
    }
}

}  // namespace lumvex
