// The new-style caption bar: its room information, the recent-gift ticker
// and the pictures that go to the hall.
#include "new_room_header.h"
#include "panels_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// A bar whose catalogue is one prop and whose gift pictures are the test's.
class CTestNewHeader : public CWndNewRoomHeader {
public:
    // Returned as the gift picture for whatever prop is asked for, so a test can choose the file.
    CString picture;

protected:
    bool LookUpProp(LONG propId, PropInfo& out) const override
    {
        if (propId != 55)
            return false;
        // The copies below bring no terminator; clearing the record first ends both texts.
        out = {};
        std::memcpy(out.Name, u"玫瑰", 4);
        std::memcpy(out.UNIT, u"朵", 2);
        return true;
    }
    CString GiftPicturePath(LONG) const override { return picture; }
};

// Builds a complete record whose stated length can be made to lie. A negative value states the
// true length of the items; zero or more is written as given, while the items still follow. The
// fixture's member is the sender and the viewer is the receiver.
std::string GiftRecord(int16_t stated, bool senderHidden, const std::u16string& note = u"生日快乐")
{
    std::string g(68, '\0');
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(g.data() + at, &v, 4); };
    put32(4, kMemberId);
    put32(8, kViewerId);
    put32(12, 55);
    put32(24, 9);
    put32(48, 1700000000);
    // Byte 56 hides the sender; the receiver's flag stays 0.
    g[56] = senderHidden ? 1 : 0;
    for (const std::u16string& s : {std::u16string(u"小明"), std::u16string(u"测试员"), note}) {
        const int32_t n = static_cast<int32_t>(s.size() * 2);
        g.append(reinterpret_cast<const char*>(&n), 4);
        g.append(reinterpret_cast<const char*>(s.data()), s.size() * 2);
    }
    const int16_t length = stated >= 0 ? stated : static_cast<int16_t>(g.size() - 68);
    std::memcpy(g.data() + 2, &length, 2);
    return g;
}

// Puts the new-style bar on an open room window under a fake clock. A test calls Header() first,
// since Gift() uses the bar it makes.
class NewRoomHeaderTest : public RoomPanelsTest {
protected:
    CTestNewHeader& Header()
    {
        // The room window must exist before the bar, which is created on its links.
        Open();
        header = std::make_unique<CTestNewHeader>();
        header->picture = CString(u"" OSTREL_PROGRAM_DIR) + u"Skins\\CorvixClient\\Main\\logo.png";
        EXPECT_TRUE(header->Create(&room->Links().header));
        header->MoveWindow(0, 0, 1100, 46);
        return *header;
    }
    void Gift(const std::string& record)
    {
        header->AddRecentGift(reinterpret_cast<const BYTE*>(record.data()), record.size());
    }
    void TearDown() override
    {
        // The bar goes before the base class destroys the room window it was created on.
        header.reset();
        // This flag is global and would otherwise carry over into later tests.
        g_GlobalData.KtvRoom = 0;
        RoomPanelsTest::TearDown();
    }

    uitest::FakeTimers timers;
    std::unique_ptr<CTestNewHeader> header;
};

TEST_F(NewRoomHeaderTest, MadeWithoutTheDigitStripOrJackpot)
{
    CTestNewHeader& bar = Header();
    EXPECT_TRUE(bar.GetSafeHwnd());
    BYTE record[140] = {};
    // A winner id of 1 makes this a real winner, the kind of record that starts the ticker on the
    // older bar. Here neither it nor the pool may start a timer.
    record[0] = 1;
    bar.SetJackpotWinner(record);
    bar.SetTreasurePool(12345);
    EXPECT_FALSE(bar.IsTimerRunning(CWndRoomHeader::kTickerTimer));
    EXPECT_FALSE(bar.IsTimerRunning(CWndRoomHeader::kCounterTimer));
    EXPECT_FALSE(bar.IsGiftTickerRunning()) << "empty until the first gift";
    bar.SetRoomInfo(u"测试房间一", 10001);
    // Unlike the older bar, the text leaves out the room number.
    EXPECT_EQ(bar.GetRoomInfoText(), CString(u"测试房间一"));
}

TEST_F(NewRoomHeaderTest, TheRecentGiftScrollsAndANewOneKeepsTheOffset)
{
    CTestNewHeader& bar = Header();
    Gift(GiftRecord(-1, false));
    EXPECT_TRUE(bar.IsGiftTickerRunning());
    EXPECT_TRUE(bar.HasGiftPicture());
    const CString line = bar.GetTickerLine();
    // Position 0 means that the line begins with this text: sender, receiver, amount, unit and
    // prop name, the last two from LookUpProp.
    EXPECT_EQ(line.Find(u"小明(30000001)送给测试员(20000001)9朵玫瑰"), 0) << WideToUtf8(line.str());
    EXPECT_NE(line.Find(u"(生日快乐)"), -1);
    timers.Advance(CWndNewRoomHeader::kGiftTickerMs);
    timers.Advance(CWndNewRoomHeader::kGiftTickerMs);
    // Each tick moves the line by 4, so two ticks give 8, and the third, after the new gift, goes
    // on to 12 without a restart.
    EXPECT_EQ(bar.GetGiftTickerOffset(), 8);
    Gift(GiftRecord(-1, false, u""));
    EXPECT_EQ(bar.GetGiftTickerOffset(), 8);
    EXPECT_EQ(bar.GetNoteText(), CString()) << "an empty note shows no parentheses";
    timers.Advance(CWndNewRoomHeader::kGiftTickerMs);
    EXPECT_EQ(bar.GetGiftTickerOffset(), 12);
}

TEST_F(NewRoomHeaderTest, AHiddenSenderIsMysteriousButToHimself)
{
    CTestNewHeader& bar = Header();
    // The current user is the receiver here, so the sender's hiding applies.
    Gift(GiftRecord(-1, true));
    EXPECT_EQ(bar.GetSenderText(), CString(u"神秘人"));
    g_GlobalData.CurrentUser.userId = kMemberId;
    // The gift is added again after the user changes, so the names are made for the new viewer.
    Gift(GiftRecord(-1, true));
    EXPECT_EQ(bar.GetSenderText(), CString(u"小明(30000001)"));
}

TEST_F(NewRoomHeaderTest, AShortRecordKeepsThePreviousNoteAndTime)
{
    CTestNewHeader& bar = Header();
    Enter();
    Gift(GiftRecord(-1, false));
    const CString time = bar.GetTimeText();
    // Two stated bytes cannot hold even a length prefix, so the names are looked up in the room.
    // The room lists neither user, and only the ids in parentheses remain.
    Gift(GiftRecord(2, false));
    EXPECT_EQ(bar.GetNoteText(), CString(u"(生日快乐)"));
    EXPECT_EQ(bar.GetTimeText(), time);
    EXPECT_EQ(bar.GetSenderText(), CString(u"(30000001)")) << "the room does not list him";
    EXPECT_EQ(bar.GetReceiverText(), CString(u"(20000001)"));
}

TEST_F(NewRoomHeaderTest, PicturesGoToTheHall)
{
    CTestNewHeader& bar = Header();
    uitest::Click(&bar, bar.m_rcRoomMenu.CenterPoint());
    // The menu request reaches the main window as a message, so the loop has to run before it can
    // be seen.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !host.main.Of(WM_ROOM_HEADER_MENU).empty(); }));
    const auto menu = host.main.Of(WM_ROOM_HEADER_MENU).front();
    // The menu's place is packed into one value: the bottom of the settings picture in the high
    // word and its left side in the low word.
    EXPECT_EQ(menu.wParam, static_cast<WPARAM>((bar.m_rcSettings.bottom << 16) | bar.m_rcSettings.left));
    uitest::Click(&bar, bar.m_rcSettings.CenterPoint());
    EXPECT_EQ(host.settingsPages, (std::vector<int>{5}));
    // Drops what the earlier clicks may have sent, so that the count below covers the close
    // picture alone.
    room->sysCommands.clear();
    uitest::Click(&bar, bar.m_rcClose.CenterPoint());
    uitest::Pump();
    ASSERT_EQ(room->sysCommands.size(), 1u);
    EXPECT_EQ(room->sysCommands[0].first, static_cast<UINT>(SC_CLOSE));
}

TEST_F(NewRoomHeaderTest, AKtvRoomDrawsNoTicker)
{
    CTestNewHeader& bar = Header();
    bar.ShowWindow(SW_SHOW);
    Gift(GiftRecord(-1, false));
    const CPoint inTicker(bar.m_rcGiftTicker.left + 40, bar.m_rcGiftTicker.CenterPoint().y);
    // Redraws the bar and counts pure white pixels along the ticker's middle row, at every second
    // pixel over 200, so at most 100.
    auto tickerPixels = [&] {
        bar.Draw(nullptr);
        uitest::Pump();
        int shown = 0;
        for (int x = bar.m_rcGiftTicker.left; x < bar.m_rcGiftTicker.left + 200; x += 2)
            shown += uitest::BackingPixel(&bar, x, inTicker.y) == RGB(0xFF, 0xFF, 0xFF);
        return shown;
    };
    EXPECT_GT(tickerPixels(), 0) << "white text in an ordinary room";
    // No gift is added after the switch: the same ticker content has to vanish on the next draw.
    g_GlobalData.KtvRoom = 1;
    EXPECT_EQ(tickerPixels(), 0);
}

} // namespace
