// The games' rules without a window: the game list file, what a click
// starts, the Flash games' start calls, the web games' addresses, the tab
// strip and the golden egg's records and prizes.
#include "cstring_print.h"
#include "game_launch.h"
#include "game_list.h"
#include "game_tabs.h"
#include "game_urls.h"
#include "golden_egg.h"
#include "temp_folder.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Sections GAME_1, GAME_2 and GAME_4: the gap ends the list.
const char kGameList[] = "[CATEGORY_1]\nNAME=休闲\nID=7\n[CATEGORY_2]\nNAME=棋牌\nID=3\nCOLOR=255\n"
                         "[GAME_1]\nID=1\nNAME=骰子\nCATEGORY=1\nTYPE=0\nURL=http://127.0.0.1/dice\nCONTEXT=掷骰子\n"
                         "WIDTH=400\nHEIGHT=300\nPICPATH=Game\\dice.bmp\n"
                         "[GAME_2]\nID=2\nNAME=砸金蛋\nCATEGORY=2\nTYPE=2\nURL=GAME\\main.swf\n"
                         "[GAME_4]\nID=4\nNAME=不读\nCATEGORY=1\n";

// The program folder's settings files are UTF-16 with a byte-order mark.
std::string Utf16File(const char* utf8)
{
    const std::u16string text = Utf8ToWide(utf8);
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // The low byte goes first, as the mark FF FE announces: '=' (U+003D) becomes 3D 00.
        // Appending single chars keeps these zero bytes, which a C string append would stop at.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

TEST(GameListFile, ReadsSectionsInOrderUntilTheFirstGap)
{
    TempFolder folder;
    folder.write("Game1.ini", Utf16File(kGameList));
    const GameList list = ReadGameList(folder.wideFile("Game1.ini"));
    // The size checks are ASSERTs because the lines after them index the vectors; a short list
    // must end the test, not read past its end.
    ASSERT_EQ(list.categories.size(), 2u);
    EXPECT_EQ(list.categories[1].name, CString(u"棋牌"));
    EXPECT_EQ(list.categories[1].id, 3);
    EXPECT_EQ(list.categories[1].color, 255);
    ASSERT_EQ(list.games.size(), 2u);
    EXPECT_EQ(list.games[0].url, CString(u"http://127.0.0.1/dice"));
    EXPECT_EQ(list.games[0].context, CString(u"掷骰子"));
    EXPECT_EQ(list.games[0].width, 400);
    EXPECT_EQ(list.games[0].picPath, CString(u"Game\\dice.bmp"));
    EXPECT_EQ(list.games[1].type, 2);

    // The second category's games, whatever its ID.
    const auto items = CategoryItems(list, 2);
    // Game 2 says CATEGORY=2 while the category in that position has ID=3, so a match by ID would
    // find nothing here.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].gameId, 2);
    // Image numbers count from zero, so the second game asks for image 1. PictureOwner, tested
    // below, takes the same numbers.
    EXPECT_EQ(items[0].image, 1);

    // A file that does not exist gives an empty list, so a caller can use the result without
    // checking for the file first.
    EXPECT_TRUE(ReadGameList(folder.wideFile("none.ini")).games.empty());
    EXPECT_EQ(GameListPath(u"/p/", 3), CString(u"/p/Game\\Games3.ini"));
}

// Only pictures that loaded take a place in the image list. With the second of four missing,
// images 0, 1 and 2 belong to the games at index 0, 2 and 3, and each later game shows its
// neighbour's picture.
TEST(GameListFile, AMissingPictureShiftsTheLaterIcons)
{
    const std::vector<bool> loaded = {true, false, true, true};
    // Game n shows image n - 1.
    EXPECT_EQ(PictureOwner(0, loaded), 0);
    EXPECT_EQ(PictureOwner(1, loaded), 2);
    EXPECT_EQ(PictureOwner(2, loaded), 3);
    // Three pictures loaded, so the image number 3 that the fourth game asks for has no owner.
    EXPECT_EQ(PictureOwner(3, loaded), -1);
    // A negative image number also answers -1 and must not be used as an index.
    EXPECT_EQ(PictureOwner(-1, loaded), -1);
}

// The rows fix the order of the checks as well as the results. A click on 0 starts nothing even
// for a guest, so it is decided before the login. A guest gets the login where a user would get
// the web dialog. The download flag matters for types 1 and 2; type 0 opens without it.
TEST(GameLaunchRule, ByTypeGuestAndDownload)
{
    GameEntry game;
    game.id = 5;
    struct Case {
        LONG clicked, type;
        bool known, guest, downloaded;
        GameLaunch expected;
    } cases[] = {
        {5, 0, true, false, false, GameLaunch::WebDialog},
        {5, 1, true, false, true, GameLaunch::FlashHost},
        {5, 1, true, false, false, GameLaunch::MissingDownload},
        {5, 2, true, false, true, GameLaunch::FlashDialog},
        {5, 2, true, false, false, GameLaunch::MissingDownload},
        {5, 3, true, false, false, GameLaunch::MainWindow},
        {5, 4, true, false, true, GameLaunch::Nothing},
        {5, 0, true, true, true, GameLaunch::Login},
        {5, 0, false, false, true, GameLaunch::Nothing},
        {0, 0, true, true, true, GameLaunch::Nothing},
    };
    for (const Case& c : cases) {
        // One entry serves all rows, and only its type changes; its ID stays 5, the game clicked
        // in all rows but the last.
        game.type = c.type;
        // An unknown game is passed as null, so the rule has to test the pointer before it reads
        // the type.
        EXPECT_EQ(DecideGameLaunch(c.clicked, c.known ? &game : nullptr, c.guest, c.downloaded), c.expected)
            << "type " << c.type << " guest " << c.guest << " downloaded " << c.downloaded;
    }
}

TEST(GameStartCall, SignAndPairsAreEscapedForXml)
{
    // The input holds all five characters that XML reserves. The ampersand must not be escaped
    // after the others, or the "&lt;" made from "<" would turn into "&amp;lt;".
    EXPECT_EQ(GetSignInvoke(u"ab<c>&\"d'"),
              CString(u"<invoke name=\"getSign\"><arguments><string>ab&lt;c&gt;&amp;&quot;d&apos;</string>"
                      u"</arguments></invoke>"));
    // The ampersands between the pairs are escaped like the one inside the sign, because the whole
    // query string travels as the text of one XML element.
    EXPECT_EQ(CallMeInvoke(1001, 3, 1, u"s&x"),
              CString(u"<invoke name=\"CallMeFromApplication\"><arguments><string>userid=1001&amp;level=3&amp;"
                      u"parterid=1&amp;sign=s&amp;x</string></arguments></invoke>"));
}

// The first parameter of an address follows "?", a later one "&", so the result depends on whether
// the address already has a query. A guest's address is left as it is, without the partner ID.
TEST(WebGameAddress, PartnerIdAndGameIdJoinWithTheRightSeparator)
{
    struct Case {
        const char16_t* url;
        bool guest;
        const char16_t* expected;
    } cases[] = {
        {u"http://g/play", false, u"http://g/play?parterid=1"},
        {u"http://g/play?x=2", false, u"http://g/play?x=2&parterid=1"},
        {u"http://g/play?x=2", true, u"http://g/play?x=2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebGamePageUrl(c.url, c.guest, 1), CString(c.expected));
    EXPECT_EQ(GameTabPageUrl(u"http://g/zone/index.aspx", 12), CString(u"http://g/zone/index.aspx?gameid=12"));
    EXPECT_EQ(GameTabPageUrl(u"http://g/zone/index.aspx?site=1", 12),
              CString(u"http://g/zone/index.aspx?site=1&gameid=12"));
}

// Each test starts from the two tabs that Start makes, already laid out, so that the helpers can
// turn a tab's key into a mouse position. The tests add further tabs without calling Layout again.
class GameTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = tabs.Start();
        tabs.Layout(100, 12, 48); // tabs 25 high, close boxes 12 x 12
    }
    // The point is 10 pixels from the left edge and in the middle only vertically. That keeps it
    // off the close box at the right: the all games tab runs from 75 to 160, so x is 85, while its
    // box covers 145 to 157. The key must belong to an open tab, as the result of Find is not
    // checked.
    POINT Centre(int key) const
    {
        const RECT& r = tabs.Find(key)->rect;
        return {r.left + 10, (r.top + r.bottom) / 2};
    }
    // One pixel inside the corner, so the hit does not depend on whether the edge itself counts.
    // The key must belong to an open tab here too.
    POINT CloseBox(int key) const
    {
        const RECT& r = tabs.Find(key)->closeRect;
        return {r.left + 1, r.top + 1};
    }
    GameTabs tabs;
    TabAnnouncement first{};
    // At 400 wide the area holds the two starting tabs and two more, which end at 330.
    RECT client = {0, 0, 400, 30};
};

TEST_F(GameTabsTest, StartsWithTheRoomAndAllGamesSelected)
{
    ASSERT_EQ(tabs.Tabs().size(), 2u);
    EXPECT_EQ(tabs.Tabs()[0].text, CString(u"房间"));
    // The room tab is 72 wide, from 3 to 75. Game tabs are 85 wide, so the next one ends at 160,
    // and its close box stops 3 pixels before that.
    EXPECT_EQ(tabs.Tabs()[0].rect.left, 3);
    EXPECT_EQ(tabs.Tabs()[0].rect.right, 75);
    EXPECT_EQ(tabs.Tabs()[1].text, CString(u"所有游戏"));
    EXPECT_EQ(tabs.Tabs()[1].rect.right, 160);
    EXPECT_EQ(tabs.Tabs()[1].closeRect.right, 157);
    EXPECT_TRUE(first.game);
    EXPECT_EQ(tabs.SelectedKey(), first.key);
}

// Adding a game that already has a tab selects that tab and announces its key, but makes no new
// one. The caller tells the two apart by the last argument, which holds the new key or stays 0.
TEST_F(GameTabsTest, AGameIdHasOneTab)
{
    int created = 0;
    auto told = tabs.AddGame(12, u"骰子", &created);
    ASSERT_NE(created, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(tabs.SelectedKey(), created);
    // The room is selected in between, so the second AddGame has a selection to change.
    tabs.SelectKey(tabs.RoomKey());
    int again = 0;
    told = tabs.AddGame(12, u"骰子", &again);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(tabs.Tabs().size(), 3u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].key, created);
    EXPECT_EQ(tabs.SelectedKey(), created);
}

// An empty result means that the selection did not change: the tab was selected already, or the
// point hit no tab. The position 500 lies outside both the client area and the tabs.
TEST_F(GameTabsTest, PressSelectsOnlyAnotherTab)
{
    EXPECT_FALSE(tabs.Press(Centre(first.key), client)); // already selected
    const auto told = tabs.Press(Centre(tabs.RoomKey()), client);
    ASSERT_TRUE(told);
    EXPECT_FALSE(told->game);
    EXPECT_EQ(tabs.SelectedKey(), tabs.RoomKey());
    EXPECT_FALSE(tabs.Press({500, 10}, client));
}

TEST_F(GameTabsTest, ClosingATabSelectsTheRoomAndAllGamesCanComeBack)
{
    int closed = 0;
    // Releasing the button over the tab itself closes nothing; only the close box does.
    EXPECT_FALSE(tabs.Release(Centre(first.key), client, &closed)); // not on the close box
    const auto told = tabs.Release(CloseBox(first.key), client, &closed);
    ASSERT_TRUE(told);
    EXPECT_EQ(closed, first.key);
    EXPECT_FALSE(told->game);
    EXPECT_EQ(tabs.SelectedKey(), tabs.RoomKey());
    // The key is reset to -1 along with the close, so it cannot name a tab that is gone.
    EXPECT_EQ(tabs.LastAddedKey(), -1);
    ASSERT_EQ(tabs.Tabs().size(), 1u);
    // The room tab has no close box.
    EXPECT_FALSE(tabs.Release(Centre(tabs.RoomKey()), client, &closed));
    int created = 0;
    // With the old tab closed, ID 0 finds no tab to select, and a new one is made.
    tabs.AddGame(0, u"所有游戏", &created);
    EXPECT_NE(created, 0);
    EXPECT_EQ(tabs.Tabs().size(), 2u);
}

TEST_F(GameTabsTest, TabsPastTheRightEdgeAreNotDrawnButTheSelectedIs)
{
    int created = 0;
    // Each AddGame selects its tab and overwrites the key, so after the loop both the selection
    // and "created" stand for the sixth game.
    for (int id = 1; id <= 6; ++id)
        tabs.AddGame(id, u"游戏", &created);
    // Game tabs end at 160 + n * 85: in a client 250 wide the second game
    // tab crosses the edge and is the last one drawn before the selected.
    const auto order = tabs.DrawOrder(250);
    // The five are the room, all games, game 1 ending at 245, game 2 running from 245 to 330
    // across the edge at 250, and the selected sixth game.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0].first, tabs.RoomKey());
    EXPECT_EQ(order[3].first, tabs.Tabs()[3].key);
    EXPECT_EQ(order[4].first, created);
    EXPECT_EQ(order[4].second, TabLook::Selected);
}

// Both moves return true because each changes something: the first lights the close box, the
// second puts it out and moves the hover to the room tab.
TEST_F(GameTabsTest, HoverFollowsTheCloseBox)
{
    EXPECT_TRUE(tabs.Hover(CloseBox(first.key), client));
    EXPECT_EQ(tabs.Find(first.key)->closeState, 1);
    EXPECT_TRUE(tabs.Hover(Centre(tabs.RoomKey()), client));
    EXPECT_EQ(tabs.Find(first.key)->closeState, 0);
    EXPECT_EQ(tabs.HoveredKey(), tabs.RoomKey());
}

// Copying the bytes works at any offset, whereas a cast pointer could be misaligned. The caller
// must keep offset plus the size of T inside the buffer.
template <class T>
T At(const BYTE* data, size_t offset)
{
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

TEST(GoldenEggRecords, BlockPrizeRecordAndHornLineBytes)
{
    const EggGiftBlock block = MakeEggGiftBlock(1001, 2053, 2, 88);
    // Every four-byte slot is checked, so a value written to a wrong place shows up as well as a
    // missing one. The user is at 8, the prop at 12, the count at 16 and 24, the room at 40 and
    // 60; the others must be zero.
    for (size_t i = 0; i < block.size(); i += 4) {
        const LONG expected = i == 8 ? 1001 : i == 12 ? 2053 : (i == 16 || i == 24) ? 2 : (i == 40 || i == 60) ? 88 : 0;
        EXPECT_EQ(At<LONG>(block.data(), i), expected) << "offset " << i;
    }
    BYTE format[96];
    // The values 1 to 96 are all different and none is zero, so a shifted or partly copied format
    // cannot pass the comparison.
    for (int i = 0; i < 96; ++i)
        format[i] = static_cast<BYTE>(i + 1);
    const auto record = MakeEggPrizeRecord(format, block);
    EXPECT_EQ(At<WORD>(record.data(), 0), 271);
    // The length is 4 bytes of header, 96 of format and 68 of gift block: 168.
    EXPECT_EQ(At<WORD>(record.data(), 2), 168);
    EXPECT_EQ(0, std::memcmp(record.data() + 4, format, 96));
    EXPECT_EQ(0, std::memcmp(record.data() + 100, block.data(), 68));
    // A null format is allowed and leaves its 96 bytes zero.
    EXPECT_EQ(MakeEggPrizeRecord(nullptr, block)[50], 0);

    const auto horn = MakeHornBroadcastRecord(u":\r\n恭喜");
    ASSERT_EQ(horn.size(), 1024u);
    EXPECT_EQ(At<WORD>(horn.data(), 0), 7);
    // The text has five UTF-16 units, 10 bytes, after a 100-byte head. The length counts only the
    // used part, while the record stays 1024 bytes.
    EXPECT_EQ(At<WORD>(horn.data(), 2), 100 + 10);
    EXPECT_EQ(At<LONG>(horn.data(), 4), 255);
    // Three units come before this character, so it sits at 100 + 3 * 2.
    EXPECT_EQ(At<char16_t>(horn.data(), 106), u'恭');
    // A text longer than the record is cut at its end.
    const auto longHorn = MakeHornBroadcastRecord(CString(u'x', 600));
    // 600 units would need 100 + 1200 = 1300 bytes; the length stops at 1024, which has room for
    // 462 units.
    EXPECT_EQ(At<WORD>(longHorn.data(), 2), 1024);
}

TEST(GoldenEggRecords, APeersPrizeCountsOnlyWhenItIsTheSendersOwn)
{
    const auto record = MakeEggPrizeRecord(nullptr, MakeEggGiftBlock(1001, 2053, 1, 88));
    EggGiftBlock block{};
    EXPECT_TRUE(ReadPeerEggPrize(record.data(), record.size(), 1001, block));
    EXPECT_EQ(At<LONG>(block.data(), 12), 2053);
    // The block names user 1001, so the same record from sender 1002 is refused.
    EXPECT_FALSE(ReadPeerEggPrize(record.data(), record.size(), 1002, block));
    // 120 bytes end inside the gift block; anything read from it would lie partly past the data.
    EXPECT_FALSE(ReadPeerEggPrize(record.data(), 120, 1001, block));
    auto other = record;
    // This changes the low byte of the record type, turning 271 (0x010F) into 263 (0x0107).
    other[0] = 7;
    EXPECT_FALSE(ReadPeerEggPrize(other.data(), other.size(), 1001, block));
}

// Stands in for the room and keeps what each call passed, so the tests can compare it afterwards.
// Its room ID, 88, is the value expected back in the gift block.
struct FakeEggRoom : IGoldenEggRoom {
    LONG EggRoomId() const override { return 88; }
    bool SendEggChat(const BYTE* record, LONG length) override
    {
        sent.assign(record, record + length);
        return true;
    }
    void ShowEggGift(const EggGiftBlock& block) override { gifts.push_back(block); }
    bool GetEggPropName(LONG, CString& name) const override
    {
        name = u"金话筒";
        return true;
    }
    void AddEggHornRecord(const std::vector<BYTE>& record) override
    {
        // Recovers the text from the horn record: it starts at byte 100, and the stored length
        // less 100, halved, gives the number of UTF-16 units.
        horns.emplace_back(reinterpret_cast<const char16_t*>(record.data() + 100), (At<WORD>(record.data(), 2) - 100) / 2);
    }
    void RefreshEggBalance() override { ++refreshes; }
    void ShowEggSystemText(const CString& text) override { texts.push_back(text); }
    void ShowEggPrizeNotice(LONG propId, LONG count) override { notices.emplace_back(propId, count); }
    std::vector<BYTE> sent;
    std::vector<EggGiftBlock> gifts;
    std::vector<CString> horns, texts;
    std::vector<std::pair<LONG, LONG>> notices;
    int refreshes = 0;
};

TEST(GoldenEggPrizes, AwardsUpdateTheBalanceAndTellAsMuchAsTheyAreWorth)
{
    const EggViewer viewer{1001, u"小明", nullptr};
    // The values 19999 and 20000 pin the limit from which an award is also told on the horn bar.
    // An award of 0 shows no text but still updates the balance.
    struct Case {
        LONG points;
        bool text, horn;
    } cases[] = {{0, false, false}, {300, true, false}, {20000, true, true}, {19999, true, false}};
    for (const Case& c : cases) {
        // A new room for each row, so the counts start from zero.
        FakeEggRoom room;
        LONG balance = 0;
        OnEggAward(&room, viewer, 500, c.points, balance);
        EXPECT_EQ(balance, 500);
        EXPECT_EQ(room.refreshes, 1);
        ASSERT_EQ(room.texts.size(), c.text ? 1u : 0u) << c.points;
        if (c.text)
            EXPECT_EQ(room.texts[0], CString(FormatText(u"您砸金蛋获得%d点券", static_cast<int>(c.points))));
        ASSERT_EQ(room.horns.size(), c.horn ? 1u : 0u) << c.points;
        if (c.horn)
            EXPECT_EQ(room.horns[0], CString(u":\r\n恭喜： 小明(1001)参与疯狂砸金蛋获得20000点券，请再接再厉，获得更多奖励"));
    }
    LONG balance = 0;
    OnEggAward(nullptr, viewer, 700, 300, balance); // no room: the balance only
    EXPECT_EQ(balance, 700);
}

TEST(GoldenEggPrizes, PropPrizesGoToTheRoomAndBigOnesToTheHornBar)
{
    const EggViewer viewer{1001, u"小明", nullptr};
    FakeEggRoom room;
    OnEggPrize(&room, viewer, 2053, 1);
    ASSERT_EQ(room.sent.size(), 168u);
    EXPECT_EQ(At<WORD>(room.sent.data(), 0), 271);
    // The gift block begins at byte 100 of the record, and its first room ID is 40 bytes further
    // on.
    EXPECT_EQ(At<LONG>(room.sent.data(), 100 + 40), 88);
    ASSERT_EQ(room.gifts.size(), 1u);
    ASSERT_EQ(room.horns.size(), 1u);
    EXPECT_EQ(room.horns[0], CString(u":\r\n恭喜： 小明(1001)参与疯狂砸金蛋获得金话筒道具，请再接再厉，获得更多奖励"));
    EXPECT_EQ(room.notices, (std::vector<std::pair<LONG, LONG>>{{2053, 1}}));

    FakeEggRoom plain;
    // Prop 1000 is shown and noted like the other, but is not announced on the horn bar.
    OnEggPrize(&plain, viewer, 1000, 1);
    EXPECT_EQ(plain.gifts.size(), 1u);
    EXPECT_TRUE(plain.horns.empty());
    EXPECT_EQ(plain.notices.size(), 1u);

    FakeEggRoom none;
    // Prop 0 means no prize, whatever the count: nothing is sent, shown or noted.
    OnEggPrize(&none, viewer, 0, 5);
    EXPECT_TRUE(none.sent.empty() && none.gifts.empty() && none.notices.empty());
}

} // namespace
