/*
 * Checks the path helpers against real files: where the program lies, how Windows-style names map
 * to names on disk, and how folders and files are created, moved, listed, deleted and replaced.
 * The tests that change the disk each work in their own TempFolder. They pass its wide path to the
 * functions under test and check many results through its native path, so a mistake in name
 * mapping cannot hide itself.
 */
#include "paths.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(Paths, AppPathIsTheExecutableFolderWithTrailingSlash)
{
    CString app = GetAppPath();
    ASSERT_FALSE(app.IsEmpty());
    EXPECT_EQ(app.Right(1), u"/");
    char exe[4096];
    // readlink writes no NUL, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string folder(exe, n);
    // The + 1 keeps the slash: /opt/app/test becomes /opt/app/.
    folder = folder.substr(0, folder.rfind('/') + 1);
    EXPECT_EQ(NativePath(app), folder);
}

TEST(Paths, OverrideAddsTheSlashAndClears)
{
    SetAppPathOverride(u"/tmp/somewhere");
    EXPECT_EQ(GetAppPath(), u"/tmp/somewhere/");
    // An empty path clears the override, which would otherwise stay in force for later tests in
    // this process.
    SetAppPathOverride(u"");
    EXPECT_NE(GetAppPath(), u"/tmp/somewhere/");
}

TEST(Paths, BackslashesAndLetterCaseResolveLikeWindows)
{
    TempFolder tmp;
    mkdir(tmp.file("Skins").c_str(), 0777);
    mkdir(tmp.file("Skins/CorvixClient").c_str(), 0777);
    tmp.write("Skins/CorvixClient/Frame.BMP", "x");

    struct Case {
        std::string clientName;
        std::string nativeName;
    };
    const Case cases[] = {
        {"Skins\\CorvixClient\\Frame.BMP", "Skins/CorvixClient/Frame.BMP"},
        {"skins\\corvixclient\\frame.bmp", "Skins/CorvixClient/Frame.BMP"},
        {"SKINS/CORVIXCLIENT/FRAME.bmp", "Skins/CorvixClient/Frame.BMP"},
        // Missing parts are kept as written, so the path can name a new file.
        {"skins\\CorvixClient\\New\\a.bmp", "Skins/CorvixClient/New/a.bmp"},
        {"skins\\\\corvixclient\\", "Skins/CorvixClient/"},
    };
    // Existing parts take their spelling from the disk, whatever the case asked for, and a doubled
    // backslash becomes one slash.
    for (const auto& c : cases) {
        EXPECT_EQ(NativePath(tmp.wide() + CString(Utf8ToWide(c.clientName))), tmp.path() + c.nativeName)
            << c.clientName;
    }
    EXPECT_TRUE(FileExists(tmp.wide() + u"SKINS\\corvixclient\\frame.bmp"));
    EXPECT_TRUE(DirectoryExists(tmp.wide() + u"skins"));
    // The folder exists, but it does not count as a file.
    EXPECT_FALSE(FileExists(tmp.wide() + u"skins"));
}

TEST(Paths, DirectoryTreeCreateMoveDelete)
{
    TempFolder tmp;
    EXPECT_TRUE(CreateDirectoryTree(tmp.wide() + u"a\\b\\c"));
    EXPECT_TRUE(CreateDirectoryPath(tmp.wide() + u"a\\b\\c")); // exists already: still TRUE
    tmp.write("a/b/c/f.txt", "1");
    EXPECT_TRUE(MoveFileReplace(tmp.wide() + u"a\\b\\c\\f.txt", tmp.wide() + u"a\\g.txt"));
    EXPECT_EQ(tmp.read("a/g.txt"), "1");
    auto names = ListDirectory(tmp.wide() + u"a");
    // Only direct children count: the folder b and the moved g.txt, without the dot entries.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_TRUE(DeleteTree(tmp.wide() + u"a"));
    EXPECT_FALSE(DirectoryExists(tmp.wide() + u"a"));
    EXPECT_TRUE(DeleteTree(tmp.wide() + u"a")); // nothing there: nothing to do
}

TEST(Paths, DeleteTreeNeverFollowsSymbolicLinks)
{
    TempFolder tmp;
    mkdir(tmp.file("keep").c_str(), 0777);
    tmp.write("keep/precious.txt", "data");
    mkdir(tmp.file("Images").c_str(), 0777);
    // One link leads to a folder and one to a file, since a recursive delete could go wrong on
    // either.
    ASSERT_EQ(symlink(tmp.file("keep").c_str(), tmp.file("Images/link").c_str()), 0);
    ASSERT_EQ(symlink(tmp.file("keep/precious.txt").c_str(), tmp.file("Images/file-link").c_str()), 0);

    EXPECT_TRUE(DeleteTree(tmp.wide() + u"Images"));
    EXPECT_FALSE(DirectoryExists(tmp.wide() + u"Images"));
    EXPECT_EQ(tmp.read("keep/precious.txt"), "data");

    // A link given as the folder itself is removed as a link.
    ASSERT_EQ(symlink(tmp.file("keep").c_str(), tmp.file("alias").c_str()), 0);
    EXPECT_TRUE(DeleteTree(tmp.wide() + u"alias"));
    EXPECT_EQ(tmp.read("keep/precious.txt"), "data");
}

TEST(Paths, AtomicWriteLeavesNoTemporary)
{
    TempFolder tmp;
    ASSERT_TRUE(WriteFileAtomic(tmp.file("f.ini"), "abc"));
    // The second write has to replace an existing file, not just create one.
    ASSERT_TRUE(WriteFileAtomic(tmp.file("f.ini"), "defg"));
    EXPECT_EQ(tmp.read("f.ini"), "defg");
    // A single entry shows that no helper file was left beside f.ini.
    EXPECT_EQ(ListDirectory(tmp.wide()).size(), 1u);
    // A missing parent folder makes the write fail; it is not created.
    EXPECT_FALSE(WriteFileAtomic(tmp.file("missing/f.ini"), "x"));
}
