// The file system's own comparison of names against the portable one the core's fakes use:
// both must agree on every pair of letters, upper and lower, of several scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/text.h"
#include "win32/file_system_win32.h"

namespace lumvex::win {
namespace {

TEST(PathCompare, FileSystemAndPortableFoldAgreeOnLettersOfSeveralScripts) {
    const std::vector<std::string> letters = {
        "A", "a", "Z", "z", "À", "à", "Ö", "ö", "Þ", "þ", "ÿ", "Ÿ", "×", "÷",              // Latin-1
        "Ā", "ā", "Į", "į", "Ĳ", "ĳ", "Ķ", "ķ", "ĸ", "Ĺ", "ĺ", "Ļ", "ļ", "Ł", "ł", "Ň", "ň",  // Latin Extended-A
        "Ŋ", "ŋ", "Ŵ", "ŵ", "Ŷ", "ŷ", "Ź", "ź", "Ż", "ż", "Ž", "ž",
        "Α", "α", "Ω", "ω", "Σ", "σ", "Ά", "ά", "Έ", "έ", "Ί", "ί", "Ό", "ό", "Ύ", "ύ", "Ώ", "ώ",  // Greek
        "Ѐ", "ѐ", "Ё", "ё", "Џ", "џ", "А", "а", "Я", "я",                                  // Cyrillic
        "Ａ", "ａ", "Ｚ", "ｚ", "中", "文",                                                     // full-width, CJK
    };
    Win32FileSystem fs;
    int disagreements = 0;
    for (const std::string& a : letters)
        for (const std::string& b : letters) {
            const std::string pa = "C:\\p\\" + a + ".png", pb = "C:\\P\\" + b + ".PNG";
            const bool system = fs.samePath(pa, pb), portable = PathEquals(pa, pb);
            if (system != portable && ++disagreements <= 20)
                ADD_FAILURE() << a << " vs " << b << ": file system " << system << ", portable " << portable;
        }
    EXPECT_EQ(disagreements, 0);
    EXPECT_FALSE(fs.samePath("C:\\p\\Ż.png", "C:\\p\\ź.png"));
    EXPECT_TRUE(fs.samePath("C:\\p\\Ł.png", "c:\\P\\ł.PNG"));
}

}  // namespace
}  // namespace lumvex::win
