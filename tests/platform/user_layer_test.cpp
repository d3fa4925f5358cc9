// The user's layer over the installed program folder: reads, writes,
// listings, deletes and renames of program-folder names.
#include "paths.h"
#include "profile.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Gives each test a temporary root with two sibling folders: "installed", filled with four files,
// and "user", into which SetUp puts nothing. Install and Own write to one of them directly, P
// builds a name as the programs would use it, and Bytes looks at the disk again, so a test can
// compare what the layer reports with what is really there.
class UserLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::mkdir(m_root.file("installed").c_str(), 0777);
        // Both strings keep their trailing slash, because Put and the expected paths in the tests
        // are made by plain concatenation.
        installed = m_root.path() + "installed/";
        user = m_root.path() + "user/";
        SetAppPathOverride(CString(Utf8ToWide(installed)));
        SetUserLayerOverride(user);
        Install("Config/Config.ini", "[SETTING]\nLanguage=cn\n");
        Install("Skins/Main/frame.bmp", "skin");
        Install("Images/old.gif", "old");
        Install("Item/stage1.xml", "<stage/>");
    }
    void TearDown() override
    {
        // These settings live outside the fixture object, so they are put back here; otherwise the
        // next test would start with writes reaching the installed folder or with paths into a
        // root that is gone.
        SetWritesReachInstalledFolder(false);
        SetUserLayerOverride("");
        SetAppPathOverride(u"");
    }

    void Install(const std::string& name, const std::string& bytes) { Put(installed, name, bytes); }
    void Own(const std::string& name, const std::string& bytes) { Put(user, name, bytes); }
    // Straight onto the disk, past the layer.
    static void Put(const std::string& folder, const std::string& name, const std::string& bytes)
    {
        // An ofstream does not make folders, so the parents come first. The name is used in
        // exactly the case given, which lets a test spell one file differently in the two folders.
        std::filesystem::create_directories(std::filesystem::path(folder + name).parent_path());
        std::ofstream(folder + name, std::ios::binary) << bytes;
    }
    // Straight from the disk.
    static std::string Bytes(const std::string& native)
    {
        std::ifstream in(native, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return in ? bytes.str() : "<none>";
    }
    static CString P(const char16_t* name) { return GetAppPath() + name; }
    std::vector<std::string> Names(const char16_t* folder)
    {
        std::vector<std::string> names;
        for (const CString& n : ListDirectory(P(folder)))
            names.push_back(WideToUtf8(n.str()));
        // Sorting makes the comparison independent of the listing order. Duplicates are kept, so a
        // name listed once for each layer would fail a test.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder m_root;
    std::string installed, user;
};

TEST_F(UserLayer, AReadFindsTheUsersCopyFirstInAnyLetterCase)
{
    // Spelled in lower case while the installed file is Config/Config.ini, so the expected paths
    // show both which layer answered and that its spelling on disk is the one returned.
    Own("config/config.ini", "[SETTING]\nLanguage=en\n");
    struct Case {
        const char16_t* name;
        std::string native;
    };
    const Case cases[] = {
        {u"Config\\Config.ini", user + "config/config.ini"},
        {u"CONFIG\\config.INI", user + "config/config.ini"},
        {u"skins\\main\\FRAME.bmp", installed + "Skins/Main/frame.bmp"},
        // Nowhere yet: a new file goes to the layer.
        {u"Profile\\ChnlInfo.dat", user + "Profile/ChnlInfo.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativePath(P(c.name)), c.native) << WideToUtf8(c.name);
    EXPECT_TRUE(FileExists(P(u"Skins\\Main\\frame.bmp")));
    EXPECT_TRUE(DirectoryExists(P(u"skins")));
    // The program folder itself resolves to the installed one, even with a user layer set.
    EXPECT_EQ(NativePath(GetAppPath()), installed);
}

TEST_F(UserLayer, WritesGoToTheLayerAndLeaveTheInstalledFolderAlone)
{
    // The user has no copy yet, so NativePath finds the installed file here. It is the write that
    // has to turn the bytes towards the layer.
    ASSERT_TRUE(WriteFileAtomic(NativePath(P(u"Item\\stage1.xml")), "<stage v='2'/>"));
    ASSERT_TRUE(WritePrivateProfileStringW(u"SETTING", u"ROOMMODE", u"1", P(u"config\\Config.ini")));
    ASSERT_TRUE(CreateDirectoryPath(P(u"Profile")));
    // Only a path is asked for and nothing is written to it, so the Skins/Main folder found in the
    // layer below comes from this call.
    const std::string raw = NativeWritePath(P(u"Skins\\Main\\New\\a.bmp"));

    EXPECT_EQ(Bytes(installed + "Item/stage1.xml"), "<stage/>");
    EXPECT_EQ(Bytes(installed + "Config/Config.ini"), "[SETTING]\nLanguage=cn\n");
    EXPECT_EQ(Bytes(user + "Item/stage1.xml"), "<stage v='2'/>");
    // The user's settings file keeps what the installed one said.
    WCHAR value[16] = {};
    GetPrivateProfileStringW(u"SETTING", u"Language", u"", value, 16, P(u"Config\\Config.ini"));
    EXPECT_EQ(CString(value), u"cn");
    EXPECT_EQ(GetPrivateProfileIntW(u"SETTING", u"ROOMMODE", 0, P(u"Config\\Config.ini")), 1u);
    EXPECT_TRUE(FileExists(CString(Utf8ToWide(user + "Config/Config.ini"))));
    EXPECT_TRUE(DirectoryExists(CString(Utf8ToWide(user + "Profile"))));
    // Folders the installed one has are made as it spells them; a folder
    // neither has is not.
    EXPECT_EQ(raw, user + "Skins/Main/New/a.bmp");
    EXPECT_TRUE(DirectoryExists(CString(Utf8ToWide(user + "Skins/Main"))));
    EXPECT_FALSE(DirectoryExists(CString(Utf8ToWide(user + "Skins/Main/New"))));
    // Neither layer has the folder Nowhere, and a write does not make it: the call fails. A new
    // folder needs CreateDirectoryPath first, as with Profile above.
    EXPECT_FALSE(WriteFileAtomic(NativePath(P(u"Nowhere\\a.txt")), "x"));
    EXPECT_FALSE(std::filesystem::exists(installed + "Profile"));
}

// A burst of reads finds a file once: a change on disk by another process
// waits for the scope's end, a write through the profile is seen at once.
TEST_F(UserLayer, AReadScopeFindsEachFileOnceUntilAWrite)
{
    const CString config = P(u"Config\\Config.ini");
    const auto language = [&] {
        WCHAR value[16] = {};
        GetPrivateProfileStringW(u"SETTING", u"Language", u"", value, 16, config);
        return CString(value);
    };
    {
        ProfileReadScope scope;
        EXPECT_EQ(language(), u"cn");
        Own("Config/Config.ini", "[SETTING]\nLanguage=en\n");
        EXPECT_EQ(language(), u"cn");
        // ROOMMODE is added to the copy now on disk, and the write also drops what the scope
        // remembered. The next read therefore gives en, where the one just before still gave cn.
        ASSERT_TRUE(WritePrivateProfileStringW(u"SETTING", u"ROOMMODE", u"1", config));
        EXPECT_EQ(language(), u"en");
        EXPECT_EQ(GetPrivateProfileIntW(u"SETTING", u"ROOMMODE", 0, config), 1u);
    }
    // With the scope closed, a direct change on disk shows at the next read without any write
    // through the profile.
    Own("Config/Config.ini", "[SETTING]\nLanguage=french\n");
    EXPECT_EQ(language(), u"french");
}

TEST_F(UserLayer, AChangeInPlaceStartsFromTheInstalledFile)
{
    // NativePath would give the installed file here. NativeModifyPath gives the layer's path and
    // has already put the installed bytes there, so a caller can edit that file without losing its
    // content.
    const std::string path = NativeModifyPath(P(u"Item\\stage1.xml"));
    EXPECT_EQ(path, user + "Item/stage1.xml");
    EXPECT_EQ(Bytes(path), "<stage/>");
}

TEST_F(UserLayer, AListingShowsBothLayersOnce)
{
    // The same name as the installed stage1.xml but for its case. The two count as one entry,
    // listed in the user's spelling.
    Own("Item/STAGE1.XML", "mine");
    Own("Item/2001.gif", "gif");
    EXPECT_EQ(Names(u"item"), (std::vector<std::string>{"2001.gif", "STAGE1.XML"}));
    DeleteFilePath(P(u"Images\\old.gif")); // the layer's own bookkeeping never shows
    EXPECT_EQ(Names(u""), (std::vector<std::string>{"Config", "Images", "Item", "Skins"}));
    // The folder still exists for the programs, but its single installed file is hidden, so the
    // listing is empty.
    EXPECT_TRUE(Names(u"Images").empty());
}

TEST_F(UserLayer, ADeletedInstalledFileIsGoneForTheProgramsOnly)
{
    EXPECT_TRUE(DeleteFilePath(P(u"item\\stage1.xml")));
    EXPECT_FALSE(FileExists(P(u"Item\\stage1.xml")));
    EXPECT_EQ(Bytes(NativePath(P(u"Item\\stage1.xml"))), "<none>");
    EXPECT_TRUE(Names(u"Item").empty());
    EXPECT_EQ(Bytes(installed + "Item/stage1.xml"), "<stage/>");
    EXPECT_FALSE(DeleteFilePath(P(u"Item\\stage1.xml"))) << "nothing left to delete";

    // Written again, the new file is the one read; deleted again, it is gone.
    ASSERT_TRUE(WriteFileAtomic(NativePath(P(u"Item\\stage1.xml")), "new"));
    EXPECT_EQ(Bytes(NativePath(P(u"Item\\stage1.xml"))), "new");
    // Two files stand behind this name now: the user's "new" and the installed "<stage/>".
    // Removing just the first would bring the installed one back into view.
    EXPECT_TRUE(DeleteFilePath(P(u"Item\\stage1.xml")));
    EXPECT_FALSE(FileExists(P(u"Item\\stage1.xml")));
}

// The start-up deletes Images; what the run then puts there is all it holds.
TEST_F(UserLayer, AFolderMadeAgainAfterItsDeleteHoldsOnlyWhatIsMadeThere)
{
    // Puts a file in the layer too, so the delete has to remove mine.gif there and hide the
    // installed old.gif as well.
    Own("Images/mine.gif", "mine");
    EXPECT_TRUE(DeleteTree(P(u"Images")));
    EXPECT_FALSE(DirectoryExists(P(u"Images")));
    EXPECT_FALSE(FileExists(P(u"Images\\old.gif")));
    EXPECT_EQ(Names(u""), (std::vector<std::string>{"Config", "Item", "Skins"}));

    // Making the folder again must not uncover the installed content: old.gif stays out of
    // listings and lookups, while new.gif appears.
    ASSERT_TRUE(CreateDirectoryPath(P(u"Images")));
    EXPECT_TRUE(Names(u"Images").empty());
    ASSERT_TRUE(WriteFileAtomic(NativePath(P(u"Images\\new.gif")), "new"));
    EXPECT_EQ(Names(u"Images"), std::vector<std::string>{"new.gif"});
    EXPECT_FALSE(FileExists(P(u"Images\\old.gif")));
    EXPECT_EQ(Bytes(installed + "Images/old.gif"), "old");
    EXPECT_FALSE(DeleteTree(GetAppPath())) << "never the whole program folder";
}

TEST_F(UserLayer, ARenameOutOfTheInstalledFolderCopiesAndHides)
{
    // The source lies in the installed folder, which must stay unchanged, so the bytes arrive
    // under the new name in the layer and the old name is merely hidden.
    ASSERT_TRUE(MoveFileReplace(P(u"Item\\stage1.xml"), P(u"Item\\stage1.xml.damaged")));
    EXPECT_FALSE(FileExists(P(u"Item\\stage1.xml")));
    EXPECT_EQ(Bytes(NativePath(P(u"Item\\stage1.xml.damaged"))), "<stage/>");
    EXPECT_EQ(Bytes(installed + "Item/stage1.xml"), "<stage/>");

    // The user's copy moved away uncovers nothing below it.
    Own("Config/Config.ini", "mine");
    ASSERT_TRUE(MoveFileReplace(P(u"Config\\Config.ini"), P(u"Config\\Config.old")));
    EXPECT_FALSE(FileExists(P(u"Config\\Config.ini")));
    EXPECT_EQ(Bytes(NativePath(P(u"Config\\Config.old"))), "mine");
    // The moved name counts as absent, so it cannot be moved a second time, although the installed
    // Config.ini is still on disk.
    EXPECT_FALSE(MoveFileReplace(P(u"Config\\Config.ini"), P(u"Config\\x")));
}

TEST_F(UserLayer, ProgramsComeFromTheInstalledFolderOnly)
{
    // With the same name in both folders, the two lookups part: the program path passes over the
    // user's copy, while the ordinary path prefers it.
    Install("Tambor", "installed");
    Own("Tambor", "mine");
    EXPECT_EQ(NativeProgramPath(P(u"tambor")), installed + "Tambor");
    EXPECT_EQ(NativePath(P(u"Tambor")), user + "Tambor");
}

TEST_F(UserLayer, PathsOutsideTheProgramFolderStandAsTheyAre)
{
    // The text starts with the program folder but leaves it through "..", so comparing prefixes
    // alone would wrongly send it to the layer.
    const CString parent = GetAppPath() + u"..\\ZWCache";
    EXPECT_EQ(NativePath(parent), installed + "../ZWCache");
    const CString mine = CString(Utf8ToWide(user + "Item/x"));
    EXPECT_EQ(NativePath(mine), user + "Item/x");
    // Item exists in the installed folder alone, yet its layer path is given. The mapping does not
    // depend on what is on disk.
    EXPECT_EQ(UserLayerPath(P(u"Item")), CString(Utf8ToWide(user + "Item")));
    EXPECT_EQ(UserLayerPath(u"/elsewhere/Item"), u"/elsewhere/Item");
}

// The updater where the installed folder is its own to change.
TEST_F(UserLayer, WithWritesReachingTheInstalledFolderTheFileTheProgramsReadChanges)
{
    Own("Update.ini", "mine");
    Install("Update.ini", "installed");
    SetWritesReachInstalledFolder(true);
    // Update.ini has a user's copy, which is the one the programs read, so that copy changes and
    // the installed file stays. Lanmoor and $Temp$ exist in neither folder, and with the switch on
    // they are made in the installed one.
    ASSERT_TRUE(WriteFileAtomic(NativePath(P(u"Update.ini")), "mine, updated"));
    ASSERT_TRUE(WriteFileAtomic(NativePath(P(u"Lanmoor")), "new program"));
    ASSERT_TRUE(CreateDirectoryTree(P(u"$Temp$\\Skins")));
    EXPECT_EQ(Bytes(user + "Update.ini"), "mine, updated");
    EXPECT_EQ(Bytes(installed + "Update.ini"), "installed");
    EXPECT_EQ(Bytes(installed + "Lanmoor"), "new program");
    EXPECT_TRUE(std::filesystem::is_directory(installed + "$Temp$/Skins"));
    EXPECT_EQ(UserLayerPath(P(u"Item")), P(u"Item"));
    EXPECT_TRUE(DeleteTree(P(u"$Temp$")));
    EXPECT_FALSE(std::filesystem::exists(installed + "$Temp$"));
}

} // namespace
