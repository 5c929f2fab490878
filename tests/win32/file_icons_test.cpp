// The path panel's small file icons: one for every file, a file that is gone included, and
// a kept icon handed out as a copy that its receiver may destroy.
#include <gtest/gtest.h>

#include <windows.h>

#include "temp_dir.h"
#include "win32/file_icons.h"

namespace lumvex::win {
namespace {

TEST(FileIcons, EveryFileHasOneAndAKeptIconOutlivesTheCopiesHandedOut) {
    test::TempDir dir;
    const std::wstring bmp = dir.file(L"a.bmp"), ico = dir.file(L"b.ico");
    for (const std::wstring& p : {bmp, ico})
        CloseHandle(CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    for (const std::wstring& p : {bmp, ico, dir.file(L"gone.bmp"), dir.file(L"no extension")}) {
        {
            unique_icon first = SmallFileIcon(p);
            EXPECT_TRUE(first);
        }  // destroyed here: the kept one must live on
        unique_icon again = SmallFileIcon(p);
        ICONINFO info{};
        ASSERT_TRUE(again && GetIconInfo(again.get(), &info));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    ForgetFileIcons();
    EXPECT_TRUE(SmallFileIcon(bmp));
}

// The path panel asks at its DPI's small-icon size; the icon comes at that size whether the
// shell names its source or not, and the kept icon of one size is not handed out for another.
TEST(FileIcons, IconsComeAtTheSizeAskedFor) {
    test::TempDir dir;
    const std::wstring bmp = dir.file(L"a.bmp");
    CloseHandle(CreateFileW(bmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    auto sizeOf = [](const unique_icon& icon) {
        ICONINFO info{};
        if (!icon || !GetIconInfo(icon.get(), &info)) return 0;
        BITMAP bm{};
        GetObjectW(info.hbmMask, sizeof bm, &bm);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        return static_cast<int>(bm.bmWidth);
    };
    for (int size : {16, 24, 32, 16})
        for (const std::wstring& p : {bmp, dir.file(L"gone.png")}) EXPECT_EQ(sizeOf(SmallFileIcon(p, size)), size) << size;
}

}  // namespace
}  // namespace lumvex::win
