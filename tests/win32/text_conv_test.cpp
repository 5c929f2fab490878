// The conversions between the core's text and the system's UTF-16, on the real platform.
// Wine cannot make a file whose name holds an unpaired surrogate on its Unix file systems
// (CreateFileW and CopyFileW to such a name fail there), so the names are checked through
// the conversions and through calls that take any UTF-16, not through real files.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win32/text_conv.h"

namespace lumvex::win {
namespace {

TEST(TextConv, EveryNameComesBackExactlyAndShowsLoneSurrogatesAsReplacement) {
    const struct {
        std::wstring name, shown;
    } rows[] = {
        {L"C:\\图片\\a, b 😀.jpg", L"C:\\图片\\a, b 😀.jpg"},
        {L"C:\\p\\a\xD800.jpg", L"C:\\p\\a\xFFFD.jpg"},
        {L"C:\\p\\\xDFFF" L"b.jpg", L"C:\\p\\\xFFFD" L"b.jpg"},
        {L"\xDC80\xDCFF", L"\xFFFD\xFFFD"},
        {L"\xDBFF\xDFFF\xD800", L"\xDBFF\xDFFF\xFFFD"},
        {L"\xFFFD.png", L"\xFFFD.png"},
    };
    HWND w = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    for (const auto& r : rows) {
        const std::string utf8 = Utf8(r.name);
        EXPECT_EQ(Wide(utf8), r.name);
        EXPECT_EQ(Utf8(Wide(utf8)), utf8);
        EXPECT_EQ(WideForDisplay(utf8), r.shown);
        // Through a call that stores any UTF-16: the same units come back.
        ASSERT_TRUE(SetWindowTextW(w, Wide(utf8).c_str()));
        wchar_t back[MAX_PATH] = L"";
        GetWindowTextW(w, back, MAX_PATH);
        EXPECT_EQ(Utf8(back), utf8);
    }
    DestroyWindow(w);
    // Two names that differ only in a lone surrogate stay two names.
    EXPECT_NE(Utf8(L"a\xD800"), Utf8(L"a\xD801"));
    EXPECT_NE(Utf8(L"a\xDC80"), Utf8(L"a\xFFFD"));
}

}  // namespace
}  // namespace lumvex::win
