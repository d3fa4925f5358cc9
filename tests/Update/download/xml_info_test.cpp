/*
 * Checks how CXmlInfo turns an update manifest into version and file records, and what it refuses.
 * The fixture writes each text to a real file and parses it into one CXmlInfo that is reused, so a
 * parse must fully replace the result of the one before. Small helpers build nested XML by hand
 * where a test needs odd or broken input; the manifest writer of the fake server supplies the
 * regular form. ParseManifestNumber is tested apart, on plain strings.
 */
#include "xml_info.h"

#include "manifest_writer.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

class XmlInfoTest : public testing::Test {
protected:
    // Parses a manifest given as text; the result of ParseManifest.
    int Parse(const std::string& xml)
    {
        dir.write("update.xml", xml);
        return info.ParseManifest(dir.wideFile("update.xml"), 1);
    }
    // These helpers nest as File in Version in Doc and escape nothing, so markup or hostile names
    // reach the parser as written.
    static std::string Version(const std::string& inner) { return "<version>" + inner + "</version>"; }
    static std::string Doc(const std::string& inner) { return "<update_info>" + inner + "</update_info>"; }
    static std::string File(const std::string& name, const std::string& more = "")
    {
        return "<file><f_name>" + name + "</f_name>" + more + "</file>";
    }

    TempFolder dir;
    CXmlInfo info;
};

} // namespace

TEST(ManifestNumber, ReadsSignedDecimalsModulo2To32)
{
    // Reading stops at the first character that is no digit, so 12abc gives 12, and a sign must
    // touch its digits, so "- 5" gives 0. Larger values wrap: 4294967296 is 2 to the 32nd and
    // becomes 0, and -1 becomes 0xFFFFFFFF.
    const std::pair<const char*, DWORD> cases[] = {
        {"42", 42},          {"  \t7", 7},        {"+9", 9},    {"-1", 0xFFFFFFFF}, {"4294967295", 0xFFFFFFFF},
        {"4294967296", 0},   {"12abc", 12},       {"abc", 0},   {"", 0},            {"- 5", 0},
        {"-2147483648", 0x80000000},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseManifestNumber(text), value) << text;
}

TEST_F(XmlInfoTest, ReadsVersionsAndFilesWrittenByTheServer)
{
    fake::ManifestVersion v{7, "/3.1.0.0", "first", {}};
    v.files.push_back({"/Item/gift.png", "abcdefg", 3});
    fake::ManifestFile longNamed{"/a.txt", "x", 4};
    // Makes the writer use the longer element names for this file; the record must come out the
    // same as with the short ones.
    longNamed.longNames = true;
    v.files.push_back(longNamed);
    ASSERT_EQ(Parse(fake::ManifestXml({v}, nullptr)), 0);

    UpdateVersionRecord* newest = info.NewestVersion();
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->ver_id, 7u);
    EXPECT_EQ(newest->ver_flag, 1);
    EXPECT_EQ(newest->ver_desc, u"first");
    EXPECT_EQ(newest->ver_root, u"/3.1.0.0");
    ASSERT_EQ(newest->fileCount, 2);
    UpdateFileRecord* f = newest->GetFile(0);
    EXPECT_EQ(f->f_id, 3);
    EXPECT_EQ(f->f_name, u"/Item/gift.png");
    EXPECT_EQ(f->f_size, 7);
    // Compared with a sum computed by the test support code, not by the code under test.
    EXPECT_EQ(f->f_crc, fake::ReferenceWordSum("abcdefg"));
    EXPECT_EQ(f->done, 0);
    EXPECT_EQ(newest->GetFile(1)->f_name, u"/a.txt");
    EXPECT_EQ(newest->GetFile(1)->f_id, 4);
    // Asking past the end gives null, which lets callers loop until GetFile returns nothing.
    EXPECT_EQ(newest->GetFile(2), nullptr);
}

TEST_F(XmlInfoTest, PicksTheLargestIdFirstOfEqualsNeverZero)
{
    struct Case {
        std::vector<const char*> ids; // one version each; "" for none
        int chosen;                   // position, -1 for none
    };
    // Equal ids keep the earlier version, and an id that is 0 or absent is never chosen. The id -1
    // reads as 0xFFFFFFFF and so beats 7.
    const Case cases[] = {
        {{"7", "9"}, 1}, {{"9", "7"}, 0}, {{"5", "5"}, 0}, {{"0", ""}, -1},
        {{"", "3"}, 1},  {{"-1", "7"}, 0}, // compared unsigned
    };
    for (const auto& c : cases) {
        std::string inner;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            // An empty entry leaves the whole ver_id element out instead of writing an empty one.
            std::string id = *c.ids[i] ? std::string("<ver_id>") + c.ids[i] + "</ver_id>" : "";
            // The description carries the position, which tells two versions with the same id
            // apart.
            inner += Version(id + "<ver_desc>v" + std::to_string(i) + "</ver_desc>");
        }
        ASSERT_EQ(Parse(Doc(inner)), 0);
        UpdateVersionRecord* v = info.NewestVersion();
        if (c.chosen < 0) {
            EXPECT_EQ(v, nullptr);
        } else {
            ASSERT_NE(v, nullptr);
            // Turns the position into one digit, which is enough for these short lists.
            EXPECT_EQ(v->ver_desc, CString(u"v") + CString(std::u16string(1, u'0' + c.chosen)));
        }
    }
}

TEST_F(XmlInfoTest, TakesTheFirstPieceOfTextOfEachValue)
{
    // A value ends at the first line break or entity: "/first" from the name, 1 from "1&amp;2".
    // The second file uses the long element names, and its checksum 4294967295 must equal the -1
    // of the first.
    std::string file = "<file><f_name>/first\nsecond</f_name><f_crc>-1</f_crc><f_size>1&amp;2</f_size></file>"
                       "<file><file_name>/b</file_name><file_crc>4294967295</file_crc></file>";
    ASSERT_EQ(Parse(Doc(Version("<ver_id>1</ver_id><ver_desc>a&amp;b</ver_desc>" + file))), 0);
    UpdateVersionRecord* v = info.NewestVersion();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->ver_desc, u"a");
    EXPECT_EQ(v->GetFile(0)->f_name, u"/first");
    EXPECT_EQ(v->GetFile(0)->f_size, 1);
    EXPECT_EQ(v->GetFile(0)->f_crc, v->GetFile(1)->f_crc);
    EXPECT_EQ(v->GetFile(1)->f_crc, 0xFFFFFFFFu);
}

TEST_F(XmlInfoTest, KeepsTheFirstTenVersions)
{
    std::string inner;
    // The ids rise with the position, so the largest, 12, comes last. Getting 10 shows that
    // versions 11 and 12 were dropped, and the file count of 1 that their files did not land in
    // the tenth.
    for (int i = 1; i <= 12; ++i)
        inner += Version("<ver_id>" + std::to_string(i) + "</ver_id>" + File("/f" + std::to_string(i)));
    ASSERT_EQ(Parse(Doc(inner)), 0);
    ASSERT_NE(info.NewestVersion(), nullptr);
    EXPECT_EQ(info.NewestVersion()->ver_id, 10u);
    EXPECT_EQ(info.NewestVersion()->fileCount, 1);
}

TEST_F(XmlInfoTest, RefusesBrokenOrHostileManifests)
{
    std::string ok = Version("<ver_id>1</ver_id>" + File("/ok.png"));
    // A good manifest first, so that info holds a version. The null checks in the loop then show
    // that a refused parse clears the old result and does not leave it standing.
    ASSERT_EQ(Parse(Doc(ok)), 0);
    // Each entry has one flaw in an otherwise valid manifest. The long name is a slash plus 63
    // letters, 64 characters in all; the long root is a slash plus 259, which makes 260.
    const std::string bad[] = {
        "<update_info><version>",                                    // never closed
        Doc(ok) + "<junk/>",                                         // after the root
        Doc(Version("<ver_id>1</ver_id>" + File("/../../etc/x"))),   // leaves the folder
        Doc(Version("<ver_id>1</ver_id>" + File("/C:/x"))),          // drive letter
        Doc(Version("<ver_id>1</ver_id>" + File("Item/no-slash"))),  // would run into the folder's name
        Doc(Version("<ver_id>1</ver_id>" + File("//host/x"))),
        Doc(Version("<ver_id>1</ver_id><file><f_crc>1</f_crc></file>")), // no name
        Doc(Version("<ver_id>1</ver_id>" + File("/" + std::string(63, 'n')))), // 64 characters
        Doc(Version("<ver_id>1</ver_id><ver_root>/" + std::string(259, 'r') + "</ver_root>")),
    };
    for (const auto& xml : bad) {
        EXPECT_EQ(Parse(xml), -1) << xml.substr(0, 120);
        EXPECT_EQ(info.NewestVersion(), nullptr);
    }
    EXPECT_EQ(info.ParseManifest(dir.wideFile("missing.xml"), 0), -1);
}

TEST_F(XmlInfoTest, RefusesOversizedManifestsAndTooManyFiles)
{
    std::string files;
    // Bare numbers as names keep the text short, so that the file limit is reached before the byte
    // limit; the ASSERT_LE below makes sure of it.
    for (int i = 0; i < CXmlInfo::kMaxFilesPerVersion; ++i)
        files += "<file><f_name>/" + std::to_string(i) + "</f_name></file>";
    std::string full = Doc(Version("<ver_id>1</ver_id>" + files));
    ASSERT_LE(full.size(), CXmlInfo::kMaxManifestBytes);
    EXPECT_EQ(Parse(full), 0);
    EXPECT_EQ(info.NewestVersion()->fileCount, CXmlInfo::kMaxFilesPerVersion);
    EXPECT_EQ(Parse(Doc(Version("<ver_id>1</ver_id>" + files + File("/one-more")))), -1);

    std::string padded = Doc(Version("<ver_id>1</ver_id>" + File("/a")));
    // Fills up to exactly one byte over the limit. White space after the root is legal XML, so the
    // size alone is the reason to refuse.
    padded += std::string(CXmlInfo::kMaxManifestBytes - padded.size() + 1, ' ');
    EXPECT_EQ(Parse(padded), -1);
}

TEST_F(XmlInfoTest, SurvivesMangledManifests)
{
    // Every cut and a byte flipped at every place of a real manifest: no crash,
    // and whatever is accepted names only safe files.
    fake::ManifestVersion v{3, "/r", "d", {{"/Item/a.png", "aaaa", 1}, {"/b/c.txt", "bb", 2}}};
    std::string xml = fake::ManifestXml({v}, nullptr);
    for (size_t at = 0; at < xml.size(); ++at) {
        // Three variants for each position: the text cut there, the byte replaced by 0xFF, which
        // is never valid in UTF-8, and the byte replaced by a slash, which can upset both tags and
        // paths.
        for (const std::string& mangled : {xml.substr(0, at), xml.substr(0, at) + '\xFF' + xml.substr(at + 1),
                                           xml.substr(0, at) + '/' + xml.substr(at + 1)}) {
            if (Parse(mangled) != 0)
                continue;
            UpdateVersionRecord* newest = info.NewestVersion();
            // An accepted manifest may still have no newest version, for instance when the damage
            // hit the ver_id element, so the loop tests the pointer first.
            for (size_t i = 0; newest && i < newest->files.size(); ++i) {
                const CString& name = newest->files[i].f_name;
                EXPECT_TRUE(name.GetLength() > 1 && name.Find(u"..") < 0) << mangled;
            }
        }
    }
}
