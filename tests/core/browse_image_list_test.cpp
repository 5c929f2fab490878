/*
 * Checks how a folder's image list is built and searched. IsImageExtension accepts a name only
 * when the text after its last dot is a listed image extension, in any letter case.
 * ListFolderImages asks the file system for one "*.*" listing, keeps its order, drops folders and
 * non-images, and rewrites the folder string in place; OpenDialogFilters must offer the same
 * extensions. FindInImageList matches whole paths case-insensitively and returns the first index
 * or -1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/browse/image_list.h"
#include "core/browse/navigation.h"
#include "fakes/memory_file_system.h"

namespace lumvex {
namespace {

using test::MemoryFileSystem;

// Reduces entries to their paths so whole lists compare in one expectation.
std::vector<std::string> Paths(const std::vector<ImageListEntry>& list) {
    std::vector<std::string> out;
    for (auto& e : list) out.push_back(e.Path);
    return out;
}

// A directory that answers with a fixed listing, in an order no sort would give, and
// records the search pattern.
class ScriptedListing : public MemoryFileSystem {
public:
    // Returns the same entries whatever the pattern, so any order or filtering seen in the result
    // comes from ListFolderImages itself.
    std::vector<DirEntry> list(const std::string& pattern) const override {
        patterns.push_back(pattern);
        return entries;
    }
    std::vector<DirEntry> entries;
    mutable std::vector<std::string> patterns;
};

// A dot in a folder name, a trailing space or a second suffix puts other text after the last dot,
// which is why those cases are rejected.
TEST(ImageList, ExtensionIsTheTextAfterTheLastDot) {
    struct {
        const char* name;
        bool image;
    } cases[] = {
        {"a.JPG", true},       {"c.jpeg", true},       {"x.tar.gif", true},   {"x.gif.bak", false},
        {"name.", false},      {"noext", false},       {"a.JfIf", true},      {"b.Tiff", true},
        {"C:\\a\\z.rle", true}, {"C:\\pics.jpg\\readme", false}, {"C:\\a.tif/tiff", false},
        {"a.jp", false},       {"a.pngx", false},      {"a.png ", false},     {"", false},
        {"a.WebP", true},      {"b.AVIF", true},       {"c.svg", true},       {"d.svgz", false},
        {"e.heic", false},     {"f.avi", false},       {"g.sv", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsImageExtension(c.name), c.image) << c.name;
    for (const char* ext : {"bmp", "dib", "rle", "gif", "jpg", "jpeg", "jpe", "jif", "jfif", "png", "ico", "cur",
                            "tif", "tiff", "wmf", "emf", "webp", "avif", "svg"})
        EXPECT_TRUE(IsImageExtension(std::string("f.") + ext)) << ext;
}

// The Open dialog's first filter offers exactly what a folder's list takes, and each of the
// kinds the engine reads has a filter of its own.
TEST(ImageList, OpenDialogFiltersMatchTheListedExtensions) {
    // The first filter's patterns are wrapped in ';' so every pattern, even the first or last, can
    // be found as ";*.ext;".
    const auto filters = OpenDialogFilters();
    ASSERT_FALSE(filters.empty());
    std::string all = std::string(";") + filters[0].patterns + ";";
    // Walks ImageExtensions from its second character, taking the text up to each '/' as one
    // extension.
    for (size_t at = 1; at < ImageExtensions.size();) {
        const size_t end = ImageExtensions.find('/', at);
        const std::string pattern = ";*." + std::string(ImageExtensions.substr(at, end - at)) + ";";
        const size_t found = all.find(pattern);
        ASSERT_NE(found, std::string::npos) << pattern;
        // Erases all but the closing ';' so the next pattern keeps its leading separator:
        // ";*.bmp;*.dib;" becomes ";*.dib;". A lone ";" at the end means the filter offers nothing
        // extra.
        all.erase(found, pattern.size() - 1);
        at = end + 1;
    }
    EXPECT_EQ(all, ";") << "the first filter offers more than the list takes";
    // Each of these kinds needs a later filter whose patterns are exactly its own single pattern.
    for (const char* ext : {"*.webp", "*.avif", "*.svg"}) {
        const bool own = std::any_of(filters.begin() + 1, filters.end(),
                                     [&](const FileFilter& f) { return std::string(f.patterns) == ext; });
        EXPECT_TRUE(own) << ext;
    }
}

TEST(ImageList, ListsImageFilesInFileSystemOrderSkippingFolders) {
    ScriptedListing fs;
    // The second field marks a folder, so "d.png" is skipped; "e" and the empty name have no
    // extension, and the embedded NUL shows the name is cut at it, giving "m.gif".
    fs.entries = {{"z.png", false}, {"b.txt", false}, {"a.JPG", false}, {"d.png", true},
                  {"e", false},     {"", false},      {"c.jpeg", false}, {std::string("m.gif\0junk", 10), false}};
    std::string folder = "C:\\a";
    std::vector<ImageListEntry> list;
    ListFolderImages(fs, folder, list);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"C:\\a\\z.png", "C:\\a\\a.JPG", "C:\\a\\c.jpeg", "C:\\a\\m.gif"}));
    // Exactly one listing call with the folder joined to "*.*".
    EXPECT_EQ(fs.patterns, std::vector<std::string>{"C:\\a\\*.*"});
    // Entries start without a decoded picture.
    for (auto& e : list) EXPECT_EQ(e.CachedPicture, nullptr);
}

// The folder is taken by reference and rewritten: a bare drive gains its separator, a root keeps
// it, any other trailing separator is dropped, and each file path joins with a single backslash.
TEST(ImageList, DriveRootAndTrailingSeparator) {
    struct {
        const char* folder;
        const char* kept;
        const char* first;
    } cases[] = {
        {"C:\\", "C:\\", "C:\\x.png"},
        {"C:", "C:\\", "C:\\x.png"},
        {"\\\\?\\D:\\", "\\\\?\\D:\\", "\\\\?\\D:\\z.gif"},
        {"C:\\pics\\", "C:\\pics", "C:\\pics\\y.bmp"},
    };
    for (auto& c : cases) {
        MemoryFileSystem fs;
        fs.addFile("C:\\x.png");
        fs.addFile("C:\\pics\\y.bmp");
        fs.addFile("\\\\?\\D:\\z.gif");
        std::string folder = c.folder;
        std::vector<ImageListEntry> list;
        ListFolderImages(fs, folder, list);
        EXPECT_EQ(folder, c.kept) << c.folder;
        ASSERT_EQ(list.size(), 1u) << c.folder;
        EXPECT_EQ(list[0].Path, c.first);
    }
}

// A missing folder and a file path give an empty list rather than an error.
TEST(ImageList, EmptyOrMissingFolderGivesEmptyList) {
    MemoryFileSystem fs;
    fs.addDir("C:\\empty");
    fs.addFile("C:\\other\\a.jpg");
    for (const char* f : {"C:\\empty", "C:\\missing", "C:\\other\\a.jpg"}) {
        std::string folder = f;
        std::vector<ImageListEntry> list;
        ListFolderImages(fs, folder, list);
        EXPECT_TRUE(list.empty()) << f;
    }
}

// "C:\\A\\TWO.PNG" at index 2 is never returned because the earlier case variant at 1 wins; the
// ".bak" case shows a prefix alone is not a match.
TEST(ImageList, FindIsCaseInsensitiveAndTakesTheFirstMatch) {
    ViewerState s;
    s.ImageList = {{"C:\\a\\One.jpg", nullptr}, {"C:\\a\\two.png", nullptr}, {"C:\\A\\TWO.PNG", nullptr},
                   {"C:\\a\\late.gif", nullptr}};
    EXPECT_EQ(FindInImageList(s, "c:\\A\\one.JPG"), 0);
    EXPECT_EQ(FindInImageList(s, "C:\\a\\Two.png"), 1);
    EXPECT_EQ(FindInImageList(s, "C:\\a\\late.gif"), 3);
    EXPECT_EQ(FindInImageList(s, "C:\\a\\One.jpg.bak"), -1);
    EXPECT_EQ(FindInImageList(s.ImageList, "C:\\a\\late.gif"), 3);
    EXPECT_EQ(FindInImageList(s, "C:\\nope"), -1);
}

}  // namespace
}  // namespace lumvex
