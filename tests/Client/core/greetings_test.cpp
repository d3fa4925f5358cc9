/*
 * Checks the greetings a user keeps for each room, both as a list in memory and as an XML file in
 * the Welcome folder. The first test drives CGreetingList directly; the others go through
 * CGlobalData over a ProgramFolder. The user id has to be set before LoadGreetings, because the
 * user at load time decides which file a later SaveGreetings writes. Saving empties the list, so a
 * test that wants to read values back has to load again first.
 */
#include "global_data.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The tests spell this id out in the path Welcome/5007Greeting.xml, so the two have to change
// together.
constexpr LONG kUser = 5007;

TextFormat SampleFormat()
{
    // Fields not set below stay zero, and kSampleFile relies on that for its WIDTH, UNDERSTAND and
    // STRIKEOUT values.
    TextFormat format = {};
    format.color = 255;
    // Lies outside the range that the file keeps: -40 is written as -32, and another test reads 99
    // back as 32.
    format.font.lfHeight = -40;
    // Set so that the read-back can show the weight being lost: it returns as 0, not 700.
    format.font.lfWeight = 700;
    format.font.lfItalic = 1;
    format.font.lfCharSet = 134;
    WideCopy(format.font.lfFaceName, LF_FACESIZE, u"宋体");
    return format;
}

// Compared with the saved file byte for byte, so tabs, line ends, tag spelling and element order
// all count. The text of room 1001 covers the escaping of angle brackets and the ampersand. Room
// 1002 is given a text only, which is why its format values are all 0 and its FACENAME is empty.
const char* const kSampleFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<GREETINGS>\n"
                                "\t<GREETING>\n"
                                "\t\t<ROOMID>1001</ROOMID>\n"
                                "\t\t<COLOR>255</COLOR>\n"
                                "\t\t<HEIGHT>-32</HEIGHT>\n"
                                "\t\t<WIDTH>0</WIDTH>\n"
                                "\t\t<ITALIC>1</ITALIC>\n"
                                "\t\t<UNDERSTAND>0</UNDERSTAND>\n"
                                "\t\t<STRIKEOUT>0</STRIKEOUT>\n"
                                "\t\t<CHARSET>134</CHARSET>\n"
                                "\t\t<FACENAME>宋体</FACENAME>\n"
                                "\t\t<TEXT>欢迎 &lt;光临&gt; &amp; 好</TEXT>\n"
                                "\t</GREETING>\n"
                                "\t<GREETING>\n"
                                "\t\t<ROOMID>1002</ROOMID>\n"
                                "\t\t<COLOR>0</COLOR>\n"
                                "\t\t<HEIGHT>0</HEIGHT>\n"
                                "\t\t<WIDTH>0</WIDTH>\n"
                                "\t\t<ITALIC>0</ITALIC>\n"
                                "\t\t<UNDERSTAND>0</UNDERSTAND>\n"
                                "\t\t<STRIKEOUT>0</STRIKEOUT>\n"
                                "\t\t<CHARSET>0</CHARSET>\n"
                                "\t\t<FACENAME></FACENAME>\n"
                                "\t\t<TEXT>hi</TEXT>\n"
                                "\t</GREETING>\n"
                                "</GREETINGS>\n";

bool IsZero(const TextFormat& format)
{
    // The comparison covers every byte, with padding and the unused end of the face name, so a
    // format passes only if the whole object was cleared and not just its fields.
    static const TextFormat zero = {};
    return std::memcmp(&format, &zero, sizeof format) == 0;
}

} // namespace

TEST(Greetings, LookupsTakeTheFirstEntryAndTheFormatOfTheLast)
{
    CGreetingList list;
    list.SetGreetingText(u"你好", 7);
    // Filled with non-zero values first, so that a zero result proves the lookup wrote to it.
    TextFormat format = SampleFormat();
    list.GetGreetingFormat(format, 7);
    EXPECT_TRUE(IsZero(format)) << "a new entry of a text has an all-zero format";

    // Room 8 gets its entry from the format alone, and its text therefore starts empty.
    list.SetGreetingFormat(SampleFormat(), 8);
    EXPECT_EQ(list.GetGreetingText(8), u"");
    // Puts a second entry for room 7 at index 2, behind rooms 7 and 8. Setting and reading the
    // text then use index 0, while the format comes from index 2: colour 255 instead of the zero
    // still held at index 0.
    list.Greetings.push_back({7, SampleFormat(), u"second"});
    list.SetGreetingText(u"changed", 7);
    EXPECT_EQ(list.GetGreetingText(7), u"changed");
    EXPECT_EQ(list.Greetings[2].text, u"second");
    list.GetGreetingFormat(format, 7);
    EXPECT_EQ(format.color, 255u);
    // The format still holds 255 from the lookup before. An unknown room clears it and adds no
    // entry, so the size stays 3.
    list.GetGreetingFormat(format, 99);
    EXPECT_TRUE(IsZero(format));
    EXPECT_EQ(list.Greetings.size(), 3u);
}

TEST(Greetings, SavedAsTheFileLayoutAndReadBack)
{
    ProgramFolder program;
    CGlobalData data;
    data.CurrentUser.userId = kUser;
    // No greeting file exists yet. Loading still creates the Welcome folder and ties the later
    // save to user 5007.
    data.LoadGreetings();
    EXPECT_TRUE(DirectoryExists(program.folder().wide() + u"Welcome"));
    data.SetGreetingFormat(SampleFormat(), 1001);
    data.SetGreetingText(u"欢迎 <光临> & 好", 1001);
    data.SetGreetingText(u"hi", 1002);
    data.SaveGreetings();
    EXPECT_EQ(program.read("Welcome/5007Greeting.xml"), kSampleFile);
    EXPECT_TRUE(data.Greetings.empty()) << "saving empties the list";

    // The save left the list empty, so whatever is found from here on came from the file.
    data.LoadGreetings();
    ASSERT_EQ(data.Greetings.size(), 2u);
    TextFormat format;
    data.GetGreetingFormat(format, 1001);
    EXPECT_EQ(format.font.lfHeight, -32);
    EXPECT_EQ(format.font.lfWeight, 0) << "the weight is not stored";
    EXPECT_EQ(format.font.lfCharSet, 134);
    EXPECT_EQ(CString(format.font.lfFaceName), u"宋体");
    EXPECT_EQ(data.GetGreetingText(1001), u"欢迎 <光临> & 好");
}

TEST(Greetings, LoadingTakesWhatEachGreetingHolds)
{
    ProgramFolder program;
    // The first greeting has no ROOMID, values out of range and an unknown element. NOTE is not a
    // GREETING and adds no entry. The second greeting has a ROOMID that is not a number.
    program.write("Welcome/5007Greeting.xml", "<GREETINGS><GREETING><TEXT>no room</TEXT><HEIGHT>99</HEIGHT>"
                                              "<ITALIC>300</ITALIC><EXTRA>x</EXTRA></GREETING>"
                                              "<NOTE/><GREETING><ROOMID>abc</ROOMID><COLOR>12</COLOR></GREETING>"
                                              "</GREETINGS>");
    CGlobalData data;
    data.CurrentUser.userId = kUser;
    // Must be gone after the load: the expected size is 2, not 3.
    data.Greetings.push_back({1, {}, u"stale"});
    data.LoadGreetings();
    ASSERT_EQ(data.Greetings.size(), 2u);
    EXPECT_EQ(data.Greetings[0].roomId, 0);
    EXPECT_EQ(data.Greetings[0].text, u"no room");
    EXPECT_EQ(data.Greetings[0].format.font.lfHeight, 32);
    // 300 does not fit in a byte. It is expected to read as 0, not as the 44 that cutting off the
    // high bits would give (300 - 256).
    EXPECT_EQ(data.Greetings[0].format.font.lfItalic, 0);
    EXPECT_EQ(data.Greetings[1].roomId, 0);
    EXPECT_EQ(data.Greetings[1].format.color, 12u);
}

TEST(Greetings, ADamagedFileIsKeptAsideAndTheGreetingsWrittenFresh)
{
    ProgramFolder program;
    // Ends inside the first greeting. The room number begun there must not show up as a half-read
    // entry.
    const std::string damaged = "<GREETINGS><GREETING><ROOMID>1";
    program.write("Welcome/5007Greeting.xml", damaged);
    CGlobalData data;
    data.CurrentUser.userId = kUser;
    data.LoadGreetings();
    EXPECT_TRUE(data.Greetings.empty());
    data.SetGreetingText(u"hi", 1002);
    data.SaveGreetings();
    // Looked at only after the save, so the test does not fix whether loading or saving puts the
    // old bytes aside.
    EXPECT_EQ(program.read("Welcome/5007Greeting.xml.damaged"), damaged);
    data.LoadGreetings();
    EXPECT_EQ(data.GetGreetingText(1002), u"hi");
}

TEST(Greetings, OnlyRegisteredUsersKeepGreetingsAndOnlyInTheirOwnFile)
{
    struct Case {
        const char* name;
        LONG userId;
    };
    const Case guests[] = {{"before any login", 0}, {"a visitor id", 1000000000}, {"negative", -5}};
    for (const Case& c : guests) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a Welcome folder made in one could not affect the
        // next.
        ProgramFolder program;
        CGlobalData data;
        data.CurrentUser.userId = c.userId;
        data.LoadGreetings();
        data.SetGreetingText(u"hi", 1);
        data.SaveGreetings();
        // Not even the folder is made, unlike the load for a registered user above.
        EXPECT_FALSE(DirectoryExists(program.folder().wide() + u"Welcome"));
    }

    // Loaded for one user, saved after another has logged in: the first
    // user's file gets them, the second user's file is left alone.
    ProgramFolder program;
    // Gives the second user a file with known bytes, so that any write to it would show.
    program.write("Welcome/6000Greeting.xml", "<GREETINGS><GREETING><ROOMID>3</ROOMID></GREETING></GREETINGS>");
    CGlobalData data;
    data.CurrentUser.userId = kUser;
    data.LoadGreetings();
    data.SetGreetingText(u"mine", 1);
    // The user changes with no load in between, so the list still belongs to 5007.
    data.CurrentUser.userId = 6000;
    data.SaveGreetings();
    EXPECT_NE(program.read("Welcome/5007Greeting.xml").find("mine"), std::string::npos);
    EXPECT_EQ(program.read("Welcome/6000Greeting.xml"), "<GREETINGS><GREETING><ROOMID>3</ROOMID></GREETING></GREETINGS>");
    // The list is empty by now. If this save wrote the file again, the greeting "mine" would be
    // lost.
    data.SaveGreetings();
    EXPECT_NE(program.read("Welcome/5007Greeting.xml").find("mine"), std::string::npos)
        << "a second save without a load writes nothing";
}
