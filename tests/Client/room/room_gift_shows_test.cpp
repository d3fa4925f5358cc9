// A gift's shows in the room window: its Flash effect or star shower through
// the Flash host (a stand-in player), one at a time; its marquee line; the
// strip of a gift from another room with its slide.
#include "room_fixture.h"

#include "chat_view_messages.h"
#include "fake_timers.h"
#include "flash_host_wnd.h"
#include "flash_player.h"
#include "gift_notice_bytes.h"
#include "gift_show_wnd.h"
#include "room_prop_state.h"
#include "scratch_program_folder.h"
#include "stand_in_flash_player.h"
#include "temp_folder.h"
#include "wnd_msg_bar.h"

#include <filesystem>

namespace {

using namespace room_timers;

// The picture path comes from the id alone: 2001 gives Item\2001_1.gif, the file name the marquee
// test searches for. Leaving out `swf` and `showSeconds` makes a gift with no movie of its own.
PropInfo Prop(LONG id, const char16_t* name, const char16_t* unit, const char16_t* swf = u"", LONG showSeconds = 0)
{
    PropInfo p{};
    p.ID = id;
    CopyPropText(p.Name, std::size(p.Name), name);
    CopyPropText(p.UNIT, std::size(p.UNIT), unit);
    CopyPropText(p.SWFPATH, std::size(p.SWFPATH), swf);
    CopyPropText(p.GIFPATH, std::size(p.GIFPATH), FormatText(u"Item\\%d_1.gif", static_cast<int>(id)).c_str());
    p.SHOWSEC = showSeconds;
    return p;
}

class RoomGiftShowTest : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        // The factory captures this fixture and hands each player a pointer to `log`, so neither
        // the factory nor a player may outlive the test. TearDown sees to both.
        web::SetFlashPlayerFactory([this](HWND, const web::FlashPlayerOptions&, web::FlashPlayerSink*) {
            return std::make_unique<StandInPlayer>(&log);
        });
        // Star showers, gift movies and badge movies are expected at this size. A car is not: its
        // test expects 800 by 500 with the same settings.
        g_GlobalData.SwfWidth = 830;
        g_GlobalData.SwfHeight = 480;
        // The global data outlives a single test, so the switch that blocks Flash is set back
        // here, whatever ran before.
        g_GlobalData.NoFlashMsg = 0;
        Open();
        Enter();
        AddMember(Member(kMemberId, u"小明"));
        AddMember(Member(kViewerId, u"测试员"));
        // The two gifts cover both routes to a show. 2001 has no movie and can only bring the star
        // shower; 2003 names a movie and plays it for 3 seconds if the file exists.
        CurrentProps() = {Prop(2001, u"玫瑰", u"朵"), Prop(2003, u"钻戒", u"枚", u"Item\\2003.swf", 3)};
        CurrentPropCategories() = {PropCategory{}};
    }
    void TearDown() override
    {
        // The room goes first, while `log` still exists for players that may be running. `log` is
        // a member of this derived class and would otherwise be destroyed before the base's
        // `room`.
        room.reset();
        web::SetFlashPlayerFactory(nullptr);
        RoomWindowTest::TearDown();
    }
    // A program folder of the test's own, with the player's script the
    // Flash host looks for (the stand-in player plays without it).
    void UseOwnProgramFolder()
    {
        SetAppPathOverride(folder.wide());
        CreateDirectoryTree(folder.wideFile("Ruffle"));
        CreateDirectoryTree(folder.wideFile("Item"));
        folder.write("Ruffle/ruffle.js", "");
    }
    // The ids follow the arguments but the two names are fixed. A test that swaps sender and
    // receiver and then looks at names must set `sender` and `receiver` itself, as the system line
    // test does.
    GiftNotice Gift(LONG propId, LONG count, LONG sender = kMemberId, LONG receiver = kViewerId)
    {
        GiftNotice n;
        n.record.senderId = sender;
        n.record.receiverId = receiver;
        n.record.propId = propId;
        n.record.count = count;
        n.record.roomId = kRoomId;
        n.sender = u"小明";
        n.receiver = u"测试员";
        return n;
    }
    // The notice goes in as bytes, not as a struct, so every gift sent this way also passes
    // through the room's own reading of the record.
    void Send(const GiftNotice& n)
    {
        const auto bytes = WriteGiftNotice(n);
        room->Gifts().OnGiftNotice(bytes.data(), bytes.size(), 0, 0);
    }

    StandInPlayer::Log log;
    ScratchProgramFolder folder;
};

TEST_F(RoomGiftShowTest, StarCountsShowTheStarMovieOneAtATime)
{
    UseOwnProgramFolder();
    // The fake timers stand before the first gift, so the show's time passes only through Advance
    // and the test needs no real waiting.
    uitest::FakeTimers timers;
    Send(Gift(2001, 49)); // not a star count
    Send(Gift(2001, 53));
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 0u);
    EXPECT_TRUE(log.loaded.empty());

    Send(Gift(2001, 520));
    Send(Gift(2001, 999, kViewerId, kMemberId));
    // The playing show stays in the queue until its time is over. Two star gifts therefore count 2
    // while only one movie has been loaded.
    ASSERT_EQ(room->ShowPlayer().Queue().FlashCount(), 2u);
    ASSERT_EQ(log.loaded.size(), 1u) << "the second waits";
    EXPECT_EQ(log.loaded[0], std::u16string(GetAppPath().str()) + u"Item\\Stars.swf");
    EXPECT_EQ(room->ShowPlayer().Queue().FlashAt(0)->m_nWidth, 830);
    EXPECT_EQ(room->ShowPlayer().Queue().FlashAt(0)->m_nHeight, 480);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].first, u"showGiftFlash");
    // The whole argument list is compared, so order and type both matter: the count travels as the
    // string "520", the partner id as an integer. The picture path uses a forward slash after
    // Item, unlike the movie path above.
    const std::vector<web::ScriptValue> expected{
        web::ScriptValue::String(std::u16string(GetAppPath().str()) + u"Item/2001_4.png"),
        web::ScriptValue::Int(6),
        web::ScriptValue::String(u"520"),
        web::ScriptValue::Int(14),
        web::ScriptValue::String(u"小明"),
        web::ScriptValue::String(u"测试员"),
        web::ScriptValue::Int(g_GlobalData.GetPartnerId())};
    EXPECT_EQ(log.calls[0].second, expected);

    // 7999 ms and then 1 ms pin the change to exactly 8000 ms. A shorter show would already have
    // loaded the second movie at the first check.
    timers.Advance(7999);
    EXPECT_EQ(log.loaded.size(), 1u);
    timers.Advance(1); // a star shower's 8 s are over: the next one plays
    ASSERT_EQ(log.loaded.size(), 2u);
    // The first player is stopped as the second show starts, so two movies from the queue never
    // run together here.
    EXPECT_EQ(log.stops, 1);
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 1u);
    ASSERT_EQ(log.calls.size(), 2u);
    // Argument 2 is the count, which proves that the waiting show kept its own gift's values and
    // did not repeat the 520.
    EXPECT_EQ(log.calls[1].second.at(2), web::ScriptValue::String(u"999"));
    timers.Advance(8000);
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 0u);
}

TEST_F(RoomGiftShowTest, AGiftWithItsOwnMovieIsShownAtTheFlashSizeForItsSeconds)
{
    UseOwnProgramFolder();
    folder.write("Item/2003.swf", "FWS");
    uitest::FakeTimers timers;
    Send(Gift(2003, 1));
    ASSERT_EQ(log.loaded.size(), 1u);
    EXPECT_EQ(log.loaded[0], std::u16string(folder.wide().str()) + u"Item\\2003.swf");
    EXPECT_EQ(room->ShowPlayer().Queue().FlashAt(0)->m_nWidth, 830);
    // Only the star movie gets the showGiftFlash call; a gift's own movie is loaded and left to
    // play.
    EXPECT_TRUE(log.calls.empty());
    // 3000 ms are the 3 seconds given to gift 2003 in SetUp, not the 8 seconds of a star shower.
    timers.Advance(3000);
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 0u);

    // Without its file a count that is no star count shows nothing.
    std::remove((folder.path() + "Item/2003.swf").c_str());
    Send(Gift(2003, 1));
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 0u);
}

TEST_F(RoomGiftShowTest, APackagePropsStarsShowThePackagesOwnPicture)
{
    UseOwnProgramFolder();
    // The two numbers differ on purpose. The expected picture starts with 77, so it is named after
    // `useUserFlag` and not after the package id 4, which only finds the record in the list.
    PackageRecord package{};
    package.packageId = 4;
    package.useUserFlag = 77;
    g_GlobalData.Packages = {package};
    PackageResult given{};
    given.userid = kMemberId;
    given.touserid = kViewerId;
    given.packageid = 4;
    // 49 and 53 are no star counts for packages either, so both must leave the queue empty before
    // 100 is tried.
    for (LONG count : {49L, 53L}) {
        given.realpackagenum = count;
        room->ShowPlayer().ShowPackageStars(given);
    }
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 0u);
    given.realpackagenum = 100;
    room->ShowPlayer().ShowPackageStars(given);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].second.at(0),
              web::ScriptValue::String(std::u16string(GetAppPath().str()) + u"Package/77_4.png"));
    EXPECT_EQ(log.calls[0].second.at(2), web::ScriptValue::String(u"100"));
    // The result is filled with ids only, so the name at argument 4 has to come from the members
    // SetUp added.
    EXPECT_EQ(log.calls[0].second.at(4), web::ScriptValue::String(u"小明"));
    // The package list is global and SetUp does not reset it, so the test takes its entry out
    // again.
    g_GlobalData.Packages.clear();
}

// The event list comes from the site: a badge's movie is its plain name in
// the Event folder, whatever path the list gives.
TEST_F(RoomGiftShowTest, BadgesPlayTheirEventMoviesFromTheEventFolderOnly)
{
    // Folder, movies and event list must all be in place before the badged member is added,
    // because adding the member is what queues the movies.
    UseOwnProgramFolder();
    CreateDirectoryTree(folder.wideFile("Event"));
    folder.write("Event/badge.swf", "FWS");
    folder.write("Event/last.swf", "FWS");
    // This file really exists one level above Event. A path that was followed as written would
    // find it and raise the count, so the test does not pass merely because the file is absent.
    folder.write("outside.swf", "FWS");
    folder.write("EventUserRv.xml",
                 "<?xml version=\"1.0\"?><body><EventInfo>"
                 "<Event ID=\"1\" SWFPATH=\"Res/images/act/badge.swf\"/>"
                 "<Event ID=\"2\" SWFPATH=\"Res/images/act/../../outside.swf\"/>"
                 "<Event ID=\"3\" SWFPATH=\"C:outside.swf\"/>"
                 "<Event ID=\"4\"/>"
                 "<Event ID=\"5\" SWFPATH=\"Res/images/act/unfetched.swf\"/>"
                 "<Event ID=\"32\" SWFPATH=\"last.swf\"/>"
                 "</EventInfo></body>");
    uitest::FakeTimers timers;
    constexpr LONG kBadged = 30000005;
    RoomUserRecord badged = Member(kBadged, u"小华");
    // Event n belongs to bit n - 1. 0x8000001F sets bits 0 to 4 and bit 31, which are the events 1
    // to 5 and 32. The cast is needed because the value is too large for a positive LONG.
    badged.eventWordA = static_cast<LONG>(0x8000001Fu);
    AddMember(badged);
    // Of the six badges only 1 and 32 remain. Events 2 and 3 name outside.swf, which is not in the
    // Event folder, 4 has no path, and the file of 5 does not exist.
    ASSERT_EQ(room->ShowPlayer().Queue().FlashCount(), 2u);
    EXPECT_EQ(room->ShowPlayer().Queue().FlashAt(0)->GetMovie(), folder.wide() + u"Event\\badge.swf");
    EXPECT_EQ(room->ShowPlayer().Queue().FlashAt(1)->GetMovie(), folder.wide() + u"Event\\last.swf") << "ID 32 is bit 31";
    EXPECT_EQ(room->ShowPlayer().Queue().FlashAt(0)->m_nWidth, 830);
    EXPECT_EQ(log.loaded.size(), 1u);
    // Badge movies wait in the same queue as gift shows, with 8 seconds each, so the second loads
    // only now.
    timers.Advance(8000);
    EXPECT_EQ(log.loaded.size(), 2u);

    // An invisible user plays nothing.
    RoomUserRecord hidden = Member(kBadged + 1, u"隐身", 0x1000 | 0x80); // a VIP6 gone invisible
    // Bit 0 is event 1, whose movie file exists and played above. Only the invisible role can be
    // what keeps it out of the queue.
    hidden.eventWordA = 1;
    AddMember(hidden);
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 1u);
}

// A car shows at once beside the queue, for ten seconds.
TEST_F(RoomGiftShowTest, ACarIsShownAtOnceForTenSeconds)
{
    UseOwnProgramFolder();
    uitest::FakeTimers timers;
    // A star shower is put in the queue first, to show that a car does not wait for it.
    Send(Gift(2001, 520));
    room->ShowPlayer().PlayCarAnimation(7);
    ASSERT_EQ(room->ShowPlayer().Queue().CarCount(), 1u);
    EXPECT_EQ(room->ShowPlayer().Queue().CarAt(0)->GetMovie(), folder.wide() + u"Car\\7.swf");
    EXPECT_EQ(room->ShowPlayer().Queue().CarAt(0)->m_nWidth, 800);
    EXPECT_EQ(room->ShowPlayer().Queue().CarAt(0)->m_nHeight, 500);
    ASSERT_EQ(log.loaded.size(), 2u) << "the stars and the car together";
    EXPECT_EQ(log.loaded[1], std::u16string(folder.wide().str()) + u"Car\\7.swf");
    // At 9 seconds the star shower has ended and been stopped while the car is still running. The
    // stop count is taken after that, so the rise in the last second can only be the car's.
    timers.Advance(9000);
    EXPECT_EQ(room->ShowPlayer().Queue().CarCount(), 1u);
    const int stops = log.stops;
    timers.Advance(1000);
    EXPECT_EQ(room->ShowPlayer().Queue().CarCount(), 0u);
    EXPECT_GT(log.stops, stops);

    // The switch that blocks Flash holds for cars too: the call is simply ignored.
    g_GlobalData.NoFlashMsg = 1;
    room->ShowPlayer().PlayCarAnimation(7);
    EXPECT_EQ(room->ShowPlayer().Queue().CarCount(), 0u);
    g_GlobalData.NoFlashMsg = 0;
}

TEST_F(RoomGiftShowTest, BlockedFlashEmptiesTheQueueWhileTheLinesStillCome)
{
    UseOwnProgramFolder();
    uitest::FakeTimers timers;
    Send(Gift(2001, 520));
    Send(Gift(2001, 520));
    ASSERT_EQ(room->ShowPlayer().Queue().FlashCount(), 2u);
    // The switch is turned on while one show plays and another waits. When the first one's 8
    // seconds end, the second is dropped without being loaded, so `loaded` stays at 1.
    g_GlobalData.NoFlashMsg = 1;
    timers.Advance(8000);
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 0u);
    // With Flash blocked, a new star gift does not enter the queue at all.
    Send(Gift(2001, 999));
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 0u);
    EXPECT_EQ(log.loaded.size(), 1u);
    g_GlobalData.NoFlashMsg = 0;
}

TEST_F(RoomGiftShowTest, SystemLinesAndHornsByWhoGaveAndWhoGot)
{
    UseOwnProgramFolder(); // no movie files: the gift with a movie shows its line only
    AddMember(Member(kMemberId + 1, u"小红"));
    // A line appears when the viewer gives or gets the gift. Between two others, the gift without
    // a movie gives none, while 2003, which has a movie path, does. Among these rows only the star
    // count 520 sounds the horn.
    struct Case {
        LONG propId, count, sender, receiver;
        const char* line; // in the chat, or empty for none
        bool horn;
    } cases[] = {
        {2001, 9, kViewerId, kMemberId, "您赠送给小明(30000001)9朵玫瑰", false},
        {2001, 9, kMemberId, kViewerId, "小明(30000001)赠送给您9朵玫瑰", false},
        {2001, 9, kMemberId, kMemberId + 1, "", false},
        {2003, 2, kMemberId, kMemberId + 1, "小明(30000001)赠送给小红(30000002)2枚钻戒", false},
        {2001, 520, kViewerId, kMemberId, "您赠送给小明(30000001)520朵玫瑰", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        room->ops.clear();
        // The rows of earlier cases stay in the chat, so only rows from this index on belong to
        // the gift being tested.
        const size_t before = Rows().size();
        GiftNotice gift = Gift(c.propId, c.count, c.sender, c.receiver);
        // Gift() always writes the same two names, so they are set again here to match the ids of
        // the row.
        gift.sender = c.sender == kViewerId ? u"测试员" : u"小明";
        gift.receiver = c.receiver == kViewerId ? u"测试员" : c.receiver == kMemberId ? u"小明" : u"小红";
        Send(gift);
        bool shown = false;
        const std::vector<std::string> rows = Rows();
        // An empty text would be found in every row. The check on `*c.line` keeps the case that
        // expects no line from counting as shown.
        for (size_t i = before; i < rows.size(); ++i)
            shown = shown || (*c.line && rows[i].find(c.line) != std::string::npos);
        EXPECT_EQ(shown, *c.line != 0);
        const bool horn = std::find(room->ops.begin(), room->ops.end(), "horn bar 3") != room->ops.end();
        EXPECT_EQ(horn, c.horn);
    }
}

TEST_F(RoomGiftShowTest, LuckyReturnsAreTheSendersLineAndHornAndOthersTips)
{
    // Sends a gift followed by its lucky returns and gives back the operations the room noted for
    // it. The receiver is always the other of the two users, so `sender` alone decides whether the
    // viewer gave or got the gift.
    auto withReturns = [&](LONG sender, LONG propId = 2001) {
        GiftNotice gift = Gift(propId, 9, sender, sender == kViewerId ? kMemberId : kViewerId);
        gift.record.awardCount = 1;
        auto bytes = WriteGiftNotice(gift);
        // The further part has a head of 68 bytes with the length of its entries at byte 2. 24 is
        // three entries of 8 bytes, so adding an entry below means raising this number as well.
        std::basic_string<uint8_t> further(68, 0);
        const SHORT length = 24;
        std::memcpy(&further[2], &length, 2);
        // Each entry holds the amount in bytes 0 to 3 and the multiplier in bytes 4 and 5; the
        // last two bytes stay zero.
        for (auto [amount, multiplier] : {std::pair<LONG, SHORT>{100, 10}, {5000, 500}, {7, 3}}) {
            uint8_t entry[8] = {};
            std::memcpy(entry, &amount, 4);
            std::memcpy(entry + 4, &multiplier, 2);
            further.append(entry, 8);
        }
        bytes += further;
        // Clearing here limits the returned list to what this one gift caused.
        room->ops.clear();
        room->Gifts().OnGiftNotice(bytes.data(), bytes.size(), 0, 0);
        return room->ops;
    };
    const auto own = withReturns(kViewerId);
    // 5100 is 100 + 5000. The return of 7 at 3 times is left out of the sum, which would otherwise
    // be 5107.
    EXPECT_NE(std::find(own.begin(), own.end(), "lucky 5100"), own.end());
    EXPECT_NE(std::find(own.begin(), own.end(), "horn bar 3"), own.end());
    // When somebody else gave the gift, the viewer gets a tip that names the giver and the 5000 at
    // 500 times, and not the sender's own total.
    const auto others = withReturns(kMemberId);
    EXPECT_NE(std::find(others.begin(), others.end(),
                        "tip 恭喜小明(30000001)送出 玫瑰,得到 500倍奖金共5000点券,送幸运礼物,得翻倍礼金！"),
              others.end());
    EXPECT_EQ(std::find(others.begin(), others.end(), "lucky 5100"), others.end());
    EXPECT_NE(room->GetChatView()->AwardWnd(), nullptr) << "the awards are listed";

    // The god of wealth's further records are no awards.
    room->GetChatView()->SendMessage(WM_AWARD_WND_CLOSED, 0, 0);
    ASSERT_EQ(room->GetChatView()->AwardWnd(), nullptr);
    // The bytes are the same as before except for the gift's id, so the id alone decides that no
    // awards are listed.
    withReturns(kMemberId, 5046);
    EXPECT_EQ(room->GetChatView()->AwardWnd(), nullptr);
}

// The text area of a gift chat record: 260, a word, the gift record.
std::vector<BYTE> GiftBlock(const GiftNotice& n)
{
    const auto bytes = WriteGiftNotice(n);
    std::vector<BYTE> block(512, 0);
    const WORD mark = 260;
    std::memcpy(block.data(), &mark, 2);
    // The record starts after the 4 bytes of the head, which leaves 508 of the 512. A longer
    // record is cut there instead of running over the block.
    std::memcpy(block.data() + 4, bytes.data(), std::min<size_t>(bytes.size(), 508));
    return block;
}

TEST_F(RoomGiftShowTest, TheMarqueeLineShowsAPicturePerUnitAndEscapesWhatItIsGiven)
{
    GiftNotice gift = Gift(2001, 3);
    // The name and the note carry all the characters the line has to escape: angle brackets, an
    // ampersand and a quote.
    gift.sender = u"<b>小明";
    gift.note = u"爱你&\"";
    gift.record.time = 0;
    const auto block = GiftBlock(gift);
    room->AddGiftLine(block.data(), block.size(), 0);
    const std::string line = WideToUtf8(room->GetMsgBar()->Model().LastText().str());
    // Counts the pictures by searching on from just past each find. The path is "../" and the
    // catalogue's GIF path, and a count of 3 must give exactly three.
    size_t pictures = 0;
    for (size_t at = line.find("<img src=\"../Item\\2001_1.gif\""); at != std::string::npos;
         at = line.find("<img src=\"../Item\\2001_1.gif\"", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 3u) << line;
    EXPECT_NE(line.find("&lt;b&gt;小明(30000001)"), std::string::npos) << line;
    EXPECT_EQ(line.find("<b>"), std::string::npos);
    EXPECT_NE(line.find("3朵玫瑰(爱你&amp;&quot;)"), std::string::npos) << line;
    EXPECT_EQ(room->ops, (std::vector<std::string>{"gift broadcast 1"}));

    // The same record again: a second line, no second broadcast.
    room->AddGiftLine(block.data(), block.size(), 0);
    EXPECT_EQ(room->ops.size(), 1u);

    // With a count of 0 there must be no picture, and a hidden sender is replaced by 神秘人. The
    // record has to be packed again, since `block` still holds the earlier values.
    gift.record.count = 0;
    gift.record.senderHidden = 1;
    const auto hidden = GiftBlock(gift);
    room->AddGiftLine(hidden.data(), hidden.size(), 0);
    const std::string second = WideToUtf8(room->GetMsgBar()->Model().LastText().str());
    EXPECT_EQ(second.find("<img"), std::string::npos);
    EXPECT_NE(second.find("神秘人"), std::string::npos);

    // A block that is no gift record adds nothing.
    std::vector<BYTE> other(block);
    // The mark is stored low byte first, so 260 is the bytes 4 and 1. Changing the first to 7
    // makes it 263, and the record behind it is no longer taken for a gift.
    other[0] = 7;
    room->AddGiftLine(other.data(), other.size(), 0);
    EXPECT_EQ(WideToUtf8(room->GetMsgBar()->Model().LastText().str()), second);
}

TEST_F(RoomGiftShowTest, AGiftFromAnotherRoomSlidesAcrossTheRoomInItsStrip)
{
    uitest::FakeTimers timers;
    GiftNotice gift = Gift(2001, 9);
    // This field is what turns the gift into a strip. The last gift of this test leaves it unset
    // and gets none.
    gift.record.pictureKind = 2;
    const auto block = GiftBlock(gift);
    room->AddGiftLine(block.data(), block.size(), 0);
    room->AddGiftLine(block.data(), block.size(), 0);
    ASSERT_EQ(room->ShowPlayer().Queue().StripCount(), 2u);
    CGiftShowWnd* strip = room->ShowPlayer().Queue().StripAt(0);
    std::vector<std::string> texts;
    for (const auto& piece : strip->Pieces())
        texts.push_back(WideToUtf8(piece.text.str()));
    // A strip has five texts in a fixed order: sender, verb, receiver, count with unit and name,
    // and the note. The note is empty here but keeps its place.
    EXPECT_EQ(texts, (std::vector<std::string>{"小明(30000001)", "送给", "测试员(20000001)", "9朵玫瑰", ""}));
    EXPECT_TRUE(strip->HasPicture());
    EXPECT_EQ(strip->Pieces()[0].x, 78) << "right of the picture";
    for (size_t i = 1; i < strip->Pieces().size(); ++i)
        EXPECT_GT(strip->Pieces()[i].x, strip->Pieces()[i - 1].x);

    // The width is read now because the first strip has left the queue by the time it is needed
    // below.
    const int content = strip->GetContentWidth();
    CRect client;
    room->GetClientRect(&client);
    timers.Advance(30);
    EXPECT_EQ(room->ShowPlayer().Queue().Motion().offset, 20);
    EXPECT_TRUE(strip->IsWindowVisible());
    // In at 20 px a tick, across at 5, out at 20: then the next strip.
    int ticks = 1;
    while (room->ShowPlayer().Queue().StripCount() == 2u && ticks < 10000) {
        timers.Advance(30);
        ++ticks;
    }
    // Rounds up, so a width of 201 gives 11 ticks at 20 px. That covers only the way in, so the
    // whole crossing has to take longer.
    const int in = (content + 19) / 20;
    EXPECT_GT(ticks, in);
    EXPECT_EQ(room->ShowPlayer().Queue().StripCount(), 1u);
    // All strips share one motion. It must be back at 0 when a strip leaves, or the next one would
    // start in the middle of its way.
    EXPECT_EQ(room->ShowPlayer().Queue().Motion().offset, 0);
    timers.Advance(30);
    EXPECT_EQ(room->ShowPlayer().Queue().Motion().offset, 20) << "the next one starts";

    // Another room's gift that is no strip: none is made.
    GiftNotice plain = Gift(2001, 1);
    const auto line = GiftBlock(plain);
    room->AddGiftLine(line.data(), line.size(), 0);
    EXPECT_EQ(room->ShowPlayer().Queue().StripCount(), 1u);
}

} // namespace

namespace {

// A class of its own gives the picture its own suite name, so it can be selected or left out apart
// from the other shows.
class RoomGiftShowPicture : public RoomGiftShowTest {};

// A gift from another room in its strip, halfway across the room window.
TEST_F(RoomGiftShowPicture, StripOverTheRoom)
{
    uitest::FakeTimers timers;
    room->ShowWindow(SW_SHOW);
    GiftNotice gift = Gift(2001, 99);
    gift.record.pictureKind = 2;
    gift.note = u"生日快乐";
    const auto block = GiftBlock(gift);
    room->AddGiftLine(block.data(), block.size(), 0);
    ASSERT_EQ(room->ShowPlayer().Queue().StripCount(), 1u);
    CRect client;
    room->GetClientRect(&client);
    // Runs the ticks until the strip is past its way in and has covered half of the room's width
    // plus its own. With a room of 1000 and a strip of 400 that is an offset of 700.
    while (room->ShowPlayer().Queue().Motion().phase < 1 ||
           room->ShowPlayer().Queue().Motion().offset < (client.Width() + room->ShowPlayer().Queue().StripAt(0)->GetContentWidth()) / 2)
        timers.Advance(30);
    // Gives the windows real time to paint before the picture is taken, since the fake timers do
    // not do that.
    uitest::PumpFor(300);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    EXPECT_TRUE(uitest::SaveStackedScreenshot({room.get(), room->ShowPlayer().Queue().StripAt(0)},
                                              std::string(OSTREL_TEST_OUTPUT_DIR) + "gift_show.png"));
}

} // namespace

// The strip's picture is the one the picture downloader put down for the
// room's partner: not a folder nobody fills.
TEST(GiftShowPicture, TheDownloadersFolder)
{
    const LONG own = g_GlobalData.GetPartnerId();
    const LONG other = own + 7;
    // For the room's own partner the folder is Item whatever the room kind. For another partner,
    // kind 11 means Item_KTV and kind 0 means Item with the partner's number, so partner 8 would
    // give Item8.
    const struct {
        LONG partner;
        int roomKind;
        std::string path;
    } cases[] = {
        {own, 0, "Item\\2001_6.png"},
        {own, 11, "Item\\2001_6.png"},
        {other, 0, "Item" + std::to_string(other) + "\\2001_6.png"},
        {other, 11, "Item_KTV\\2001_6.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToUtf8(GiftShowPicture(2001, c.partner, c.roomKind).str()), c.path)
            << c.partner << " " << c.roomKind;
}

namespace {

// The strip's room: one gift in the catalogue and two users.
struct ShowRoom : IGiftShowRoom {
    // Returns 0 for a gift that is not listed and leaves `out` alone. The case with gift 2999
    // relies on this.
    int GetPropInfo(LONG propId, PropInfo& out) const override
    {
        if (propId != 2001)
            return 0;
        out = Prop(2001, u"玫瑰", u"朵");
        return 1;
    }
    int GetRoomKind() const override { return 0; }
    CString GetRoomUserName(LONG userId) const override
    {
        return userId == kMemberId ? u"小明" : userId == kViewerId ? u"测试员" : u"";
    }
};

std::vector<std::string> Texts(const CGiftShowWnd& strip)
{
    std::vector<std::string> texts;
    for (const auto& piece : strip.Pieces())
        texts.push_back(WideToUtf8(piece.text.str()));
    return texts;
}

// Tests the strip alone, without a room window: ShowRoom answers its questions about gifts and
// names, and a fixed text measure makes the positions computable.
class GiftShowStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_GlobalData.CurrentUser = {};
        // The viewer's id decides whether a hidden sender is masked, because somebody who hides
        // still sees his own name.
        g_GlobalData.CurrentUser.userId = kViewerId;
        // Ten pixels a character: where each text starts follows from the texts alone.
        CGiftShowWnd::SetMeasurer([](const CString& text) { return 10 * static_cast<int>(text.str().size()); });
        SetAppPathOverride(u"/nonexistent-program/"); // no pictures
        ASSERT_TRUE(strip.Create(nullptr, &showRoom));
    }
    void TearDown() override
    {
        // The measurer and the program folder are set for the whole program, not for this strip,
        // so both are put back for the tests that follow.
        CGiftShowWnd::SetMeasurer(nullptr);
        SetAppPathOverride(u"");
    }
    // A record whose length word is `length`, the names written whatever it says.
    void Prepare(SHORT length, LONG sender, bool senderHidden, LONG propId = 2001)
    {
        GiftNotice n;
        n.record.senderId = sender;
        n.record.receiverId = sender == kMemberId ? kViewerId : kMemberId;
        n.record.propId = propId;
        n.record.count = 9;
        n.record.senderHidden = senderHidden ? 1 : 0;
        n.sender = sender == kMemberId ? u"小明" : u"测试员";
        n.receiver = sender == kMemberId ? u"测试员" : u"小明";
        n.note = u"生日快乐";
        auto bytes = WriteGiftNotice(n);
        std::memcpy(bytes.data() + 2, &length, 2);
        GiftNotice read;
        ASSERT_TRUE(ReadGiftNotice(bytes.data(), bytes.size(), read));
        strip.PrepareGift(read);
    }

    // Declared before `strip`, so it is destroyed after it: the strip holds a pointer to this
    // room.
    ShowRoom showRoom;
    CGiftShowWnd strip;
};

} // namespace

TEST_F(GiftShowStrip, NamesCountAndWhereEachTextStarts)
{
    EXPECT_EQ(strip.GetContentWidth(), 1366) << "nothing prepared";
    // Each name is a 4-byte length and 2 bytes a character: 8 for 小明, 10 for 测试员 and 12 for 生日快乐,
    // together 30. Swapping sender and receiver does not change the sum.
    const SHORT whole = (4 + 4) + (4 + 6) + (4 + 8); // three length-prefixed names
    // A length of 2 cannot hold even one name, so the names come from the room by id. With 8 only
    // the sender is there, and the receiver then stays empty instead of being looked up. A gift
    // missing from the catalogue leaves the bare count.
    const struct {
        const char* what;
        SHORT length;
        LONG sender;
        bool hidden;
        LONG prop;
        std::vector<std::string> texts;
    } cases[] = {
        {"names from the room's list", 2, kMemberId, false, 2001,
         {"小明(30000001)", "送给", "测试员(20000001)", "9朵玫瑰", ""}},
        {"only the sender in the record", 4 + 4, kMemberId, false, 2001, {"小明(30000001)", "送给", "", "9朵玫瑰", ""}},
        {"a hidden sender to another", whole, kMemberId, true, 2001, {"神秘人", "送给", "测试员(20000001)", "9朵玫瑰", "生日快乐"}},
        {"a hidden sender to himself", whole, kViewerId, true, 2001,
         {"测试员(20000001)", "送给", "小明(30000001)", "9朵玫瑰", "生日快乐"}},
        {"a gift the catalogue lacks", whole, kMemberId, false, 2999,
         {"小明(30000001)", "送给", "测试员(20000001)", "9", "生日快乐"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.length, c.sender, c.hidden, c.prop);
        EXPECT_EQ(Texts(strip), c.texts);
        // No picture in the build's folder: the texts start at 0, each one
        // past the previous by its width and a pixel.
        ASSERT_FALSE(strip.HasPicture());
        int x = 0;
        // In the first case the sender has 12 characters, so the second text starts at 121. The
        // others start at 142, 273 and 314, and the empty note adds only its pixel, which makes
        // the width 315.
        for (const auto& piece : strip.Pieces()) {
            EXPECT_EQ(piece.x, x) << WideToUtf8(piece.text.str());
            x += 10 * static_cast<int>(piece.text.str().size()) + 1;
        }
        EXPECT_EQ(strip.GetContentWidth(), x);
    }
    // A message becomes a single text with its line breaks removed: 4 characters at 10 pixels and
    // one more pixel are 41.
    strip.ShowMessage(u"房间\r\n公告");
    EXPECT_EQ(Texts(strip), std::vector<std::string>{"房间公告"});
    EXPECT_EQ(strip.GetContentWidth(), 41);
}
