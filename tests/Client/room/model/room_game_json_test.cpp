// The room game's JSON both ways, and what a client takes of a received one
// before it goes into the chat panes.
#include "cstring_print.h"
#include "profile.h"
#include "room_game_json.h"
#include "room_game_list.h"
#include "temp_folder.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(RoomGameJson, WrittenPrettyInOrderAndReadBack)
{
    const RoomGameInfo game{u"http://127.0.0.1:8080/game/dice.html", u"400", u"300"};
    const std::string json = RoomGameJson(game);
    EXPECT_EQ(json, "{\n    \"GAMEURL\": \"http://127.0.0.1:8080/game/dice.html\",\n    \"WIDTH\": \"400\",\n"
                    "    \"HEIGHT\": \"300\"\n}");
    RoomGameInfo read;
    ASSERT_TRUE(ParseRoomGameJson(json, read));
    EXPECT_EQ(read.url, game.url);
    EXPECT_EQ(read.width, game.width);
    EXPECT_EQ(read.height, game.height);

    // The cancelled game: three empty texts.
    ASSERT_TRUE(ParseRoomGameJson(RoomGameJson({}), read));
    // read still holds the first game here, so empty texts show that parsing overwrites old values
    // instead of leaving them.
    EXPECT_TRUE(read.url.IsEmpty() && read.width.IsEmpty());
    // Chinese text travels in the ANSI code page.
    EXPECT_EQ(RoomGameJson({u"http://g/游戏", u"1", u"2"}).find("\xD3\xCE\xCF\xB7"), 27u);
}

// Text that does not parse, or whose root is not an object, fails as a whole. An object with
// missing or wrongly typed members succeeds, and those members come back empty, so callers must
// not take true to mean a complete game.
TEST(RoomGameJson, BrokenOrPartialTexts)
{
    RoomGameInfo read;
    EXPECT_FALSE(ParseRoomGameJson("{\"GAMEURL\":", read));
    EXPECT_FALSE(ParseRoomGameJson("[1]", read));
    ASSERT_TRUE(ParseRoomGameJson("{\"WIDTH\": 5, \"HEIGHT\": \"9\"}", read));
    EXPECT_TRUE(read.url.IsEmpty());
    EXPECT_TRUE(read.width.IsEmpty()); // not a string
    EXPECT_EQ(read.height, CString(u"9"));
}

TEST(RoomGameJson, ReceivedSizesAreDigitsAndAddressesWebOnes)
{
    struct Case {
        const char16_t *url, *width, *height;
        // A size with anything but digits is replaced whole by its default, not trimmed: "30%"
        // becomes "480", not "30". An address with another scheme becomes empty while its sizes
        // are kept, and the scheme is matched without regard to case.
        const char16_t *urlOut, *widthOut, *heightOut;
    } cases[] = {
        {u"http://g/a", u"400", u"300", u"http://g/a", u"400", u"300"},
        {u"HTTPS://g/a", u"", u"12", u"HTTPS://g/a", u"640", u"12"},
        {u"http://g/a", u"400\" onload=\"x", u"30%", u"http://g/a", u"640", u"480"},
        {u"javascript:alert(1)", u"1", u"2", u"", u"1", u"2"},
        {u"file:///etc/passwd", u"1", u"2", u"", u"1", u"2"},
        {u"", u"-5", u"2", u"", u"640", u"2"},
    };
    for (const Case& c : cases) {
        // The defaults are passed as width, then height.
        const RoomGameInfo out = CheckedRoomGame({c.url, c.width, c.height}, u"640", u"480");
        EXPECT_EQ(out.url, CString(c.urlOut)) << WideToUtf8(c.url);
        EXPECT_EQ(out.width, CString(c.widthOut)) << WideToUtf8(c.width);
        EXPECT_EQ(out.height, CString(c.heightOut)) << WideToUtf8(c.height);
    }
}

TEST(RoomGameSettings, OkTakesDefaultsAndCancelSendsNothing)
{
    // Here the defaults go in as height, then width, the reverse of CheckedRoomGame. Both are
    // plain texts, so the compiler would not notice a swap.
    RoomGameOk ok = DecideRoomGameOk({u"http://g/a", u"", u""}, false, u"480", u"640");
    EXPECT_FALSE(ok.missingUrl);
    EXPECT_EQ(ok.send.height, CString(u"480"));
    EXPECT_EQ(ok.send.width, CString(u"640"));
    // With cancel set, the typed texts are dropped and three empty ones come back. That empty
    // address is not reported as missing, unlike the empty one confirmed with OK below.
    ok = DecideRoomGameOk({u"http://g/a", u"1", u"2"}, true, u"480", u"640");
    EXPECT_TRUE(ok.send.url.IsEmpty() && ok.send.width.IsEmpty() && ok.send.height.IsEmpty());
    EXPECT_FALSE(ok.missingUrl);
    EXPECT_TRUE(DecideRoomGameOk({u"", u"1", u"2"}, false, u"480", u"640").missingUrl);
}

TEST(RoomGameSettings, ATypedSizeGoesBackOnlyToTheGameWithThatAddress)
{
    TempFolder folder;
    const CString file = folder.wideFile("RoomGame.ini");
    // The entries start zeroed, and sizeof counts the literal's terminator, so each copied address
    // is properly ended.
    std::vector<RoomGameEntry> games(2);
    std::memcpy(games[0].url, u"http://g/a", sizeof u"http://g/a");
    std::memcpy(games[1].url, u"http://g/b", sizeof u"http://g/b");
    // The sizes are height, then width, so "400" is the Width read back below. The second entry,
    // index 1, belongs to section RoomGame2.
    WriteBackRoomGameSize(file, games, u"http://g/b", u"300", u"400");
    WriteBackRoomGameSize(file, games, u"http://g/c", u"1", u"1");
    WCHAR value[20] = {};
    ::GetPrivateProfileStringW(u"RoomGame2", u"Width", u"", value, 20, file);
    EXPECT_EQ(CString(value), CString(u"400"));
    ::GetPrivateProfileStringW(u"RoomGame1", u"Width", u"none", value, 20, file);
    // Getting the default "none" back proves that no width was written for the first game, neither
    // by the match on the second nor by the unknown address.
    EXPECT_EQ(CString(value), CString(u"none"));
}

} // namespace
