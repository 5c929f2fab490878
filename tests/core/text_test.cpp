// Names between the core's text and UTF-16: every name the system can hold comes back
// exactly, and an undecodable byte is never taken for a lone surrogate.
#include <gtest/gtest.h>

#include <string>

#include "core/commands/file_drop.h"
#include "core/util/text.h"

namespace lumvex {
namespace {

std::string Hex(std::u16string_view s) {
    std::string out;
    for (char16_t u : s) out += std::to_string(unsigned(u)) + " ";
    return out;
}

TEST(Text, EveryUtf16NameRoundTripsExactly) {
    const struct {
        const char* what;
        std::u16string name;
        std::string utf8;  // how the core holds it
    } rows[] = {
        {"plain", u"C:\\p\\a.jpg", "C:\\p\\a.jpg"},
        {"Chinese", u"C:\\风景.png", "C:\\\xE9\xA3\x8E\xE6\x99\xAF.png"},
        {"a pair", u"\xD83D\xDE00.png", "\xF0\x9F\x98\x80.png"},
        {"U+FFFD itself", u"\xFFFD.png", "\xEF\xBF\xBD.png"},
        {"a lone high surrogate", u"a\xD800.png", "a\xED\xA0\x80.png"},
        {"a lone high surrogate at the end", u"a\xDBFF", "a\xED\xAF\xBF"},
        {"a lone low surrogate", u"\xDFFF" u"b", "\xED\xBF\xBF" "b"},
        {"a lone low surrogate of the byte escapes' old range", u"\xDC80\xDCFF", "\xED\xB2\x80\xED\xB3\xBF"},
        {"low before high", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
        {"two highs, then a pair", u"\xD800\xD800\xDC00", "\xED\xA0\x80\xF0\x90\x80\x80"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(FromUtf16(r.name), r.utf8) << r.what;
        EXPECT_EQ(Hex(ToUtf16(r.utf8)), Hex(r.name)) << r.what;
        EXPECT_EQ(Hex(ToUtf16(FromUtf16(r.name))), Hex(r.name)) << r.what;
    }
    EXPECT_EQ(FoldCase("A\xED\xA0\x80"), "a\xED\xA0\x80") << "folding keeps a lone surrogate";
    // Shown, a lone surrogate is U+FFFD; a pair and everything else stay.
    EXPECT_EQ(Hex(ForDisplay(u"a\xD800\xD83D\xDE00\xDC80z")), Hex(u"a\xFFFD\xD83D\xDE00\xFFFDz"));
}

// A byte that starts no whole, shortest-form sequence is written back as itself, and is a
// code point of its own that no lone surrogate can be.
TEST(Text, UndecodableBytesKeepTheirBytesAndAreNoSurrogate) {
    const struct {
        const char* what;
        std::string bytes;
        size_t firstLength;  // bytes NextCodePoint takes first
        char32_t first;
    } rows[] = {
        {"a continuation byte", "\x80", 1, kUndecodableByte + 0x80},
        {"the byte a lone U+DC80 escaped to once", "\xDC", 1, kUndecodableByte + 0xDC},
        {"a cut sequence", "\xE9\xA3", 1, kUndecodableByte + 0xE9},
        {"an overlong slash", "\xC0\xAF", 1, kUndecodableByte + 0xC0},
        {"an overlong three-byte NUL", "\xE0\x80\x80", 1, kUndecodableByte + 0xE0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 1, kUndecodableByte + 0xF4},
        {"a byte that starts nothing", "\xFF", 1, kUndecodableByte + 0xFF},
        {"a real lone surrogate", "\xED\xB2\x80", 3, 0xDC80},
    };
    for (const auto& r : rows) {
        size_t i = 0;
        EXPECT_EQ(NextCodePoint(r.bytes, i), r.first) << r.what;
        EXPECT_EQ(i, r.firstLength) << r.what;
        std::string back;
        for (size_t k = 0; k < r.bytes.size();) AppendUtf8(back, NextCodePoint(r.bytes, k));
        EXPECT_EQ(back, r.bytes) << r.what;
    }
    // No UTF-16 form: the system is handed U+FFFD, never a surrogate made from the byte.
    EXPECT_EQ(Hex(ToUtf16("a\xDC" "b")), Hex(u"a\xFFFD" u"b"));
    EXPECT_EQ(Hex(ToUtf16("\xED\xB3\x9C")), Hex(u"\xDCDC"));
}

// The clipboard's file list carries the same UTF-16 as every other call.
TEST(Text, TheFileDropBlockCarriesTheExactName) {
    const std::string name = FromUtf16(u"C:\\a\xDC80\xD800.jpg");
    const std::vector<std::uint8_t> block = BuildFileDropBlock({name, "\xFF"});
    std::u16string units;
    for (size_t i = 20; i + 1 < block.size(); i += 2) units += char16_t(block[i] | block[i + 1] << 8);
    EXPECT_EQ(Hex(units), Hex(std::u16string(u"C:\\a\xDC80\xD800.jpg\0\xFFFD\0\0", 14)));
}

}  // namespace
}  // namespace lumvex
