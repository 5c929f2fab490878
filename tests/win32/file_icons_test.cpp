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

}  // namespace
}  // namespace lumvex::win
