// The big-screen room window over a recording room library: its children
// where the layout puts them, the host screen and fans mics from the room's
// mic changes, the free gift's request and refusal, the count-down from the
// room's timer; and, with the real AV engine and the fake relay, a host's
// moving picture on the host screen (big_screen_host.png, under a display server).
#include "room_fixture.h"

#include "av_relay_server.h"
#include "big_screen_dlg.h"
#include "free_gift_rules.h"
#include "dynamic_library.h"
#include "flash_host_wnd.h"
#include "page_text.h"
#include "recording_sorvane.h"
#include "stage_bar.h"
#include "next_modal.h"
#include "cmenu.h"
#include "dialog_need_agree.h"
#include "mic_manager_rules.h"
#include "user_list_view.h"
#include "user_menu_ids.h"
#include "settings_program.h"
#include "temp_folder.h"
#include "wnd_horn_msg_bar.h"
#include "chat_view_parts.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace {

// The expected chat lines spell these ids out, as in 小明(30000001), so changing one means changing
// those texts as well.
constexpr LONG kAnna = kMemberId, kBob = 30000002, kBoss = 30000003;

// A room deriving from the big-screen one with the game tab strip.
class TabbedBigScreen : public CBigScreenDlg {
protected:
    // The strip is made before the base class initialises, so that it already exists when the base
    // sets up and lays out the room. It starts with an empty rectangle because the layout gives it
    // its place. If creation fails, m_gameTabs stays null.
    BOOL OnInitDialog() override
    {
        auto tabs = std::make_unique<CWndTabCtrl>();
        if (tabs->Create(WS_CHILD | WS_VISIBLE, CRect(), this, 12345))
            m_gameTabs = std::move(tabs);
        return CBigScreenDlg::OnInitDialog();
    }
};

// Runs a real room window against a recording connection. A test calls Open, usually Enter, then
// AddMember for whoever it needs, and feeds in notices and timer messages by hand. These are sent,
// not posted, so most results can be checked on the next line without waiting.
class BigScreenWindowTest : public ::testing::Test {
protected:
    // The fake web engine is made only while realWeb is false, so a derived fixture has to set
    // that flag before it calls this.
    void SetUp() override
    {
        if (!realWeb)
            engine.emplace();
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewerId;
        // Six bytes are three UTF-16 characters without a terminator. The record was cleared just
        // above, so the zero after them is already there.
        std::memcpy(g_GlobalData.CurrentUser.nickName, u"测试员", 6);
        g_GlobalData.OwnRoomUser = Member(kViewerId, u"测试员");
        g_RoomViewer() = {};
        g_GlobalData.Activity = {};
        CRoomAV::SetModuleFolder(u"" OSTREL_RECORDING_SORVANE_DIR);
        // The connection creates and releases the quillet through these two callbacks. The fixture
        // only keeps a pointer to look at what was recorded, and clears it on release so that it
        // cannot dangle. The factory must be in place before Open connects the room.
        CRoomConnection::SetQuilletFactory({[this] { return quillet = new CRecordingQuillet; },
                                            [this](CQuillet* q) {
                                                delete q;
                                                quillet = nullptr;
                                            }});
    }
    void TearDown() override
    {
        // The room goes first, while the factory, module folder and program path it was built with
        // are still set. Resetting them earlier would have it close down under different settings.
        room.reset();
        g_GlobalData.Activity = {};
        CRoomConnection::SetQuilletFactory({});
        CRoomAV::SetModuleFolder(u"");
        SetAppPathOverride(u"");
    }
    // Makes the room, shows it at a fixed 1200 by 800 and connects it, so layout checks have a
    // known size. The kind is set before the window is created because the children made depend on
    // it: kind 11, for one, has no free-gift movie. A second call replaces the room of the first.
    void Open(LONG kind = 4, bool tabs = false)
    {
        room = tabs ? std::make_unique<TabbedBigScreen>() : std::make_unique<CBigScreenDlg>();
        room->SetRoomKind(kind);
        ASSERT_TRUE(room->CreateRoomWindow());
        room->ShowWindow(SW_SHOW);
        room->MoveWindow(0, 0, 1200, 800);
        uitest::Pump();
        ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, 0x0100007F, 0, 0, u"", 0), 1);
        room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
    }
    // The room's entry answer: its name, its manager, the AV relay.
    void Enter(LONG managerId, WORD avPort = 0)
    {
        // The answer is a flat record of 180 bytes: room id at 8, name at 12, manager at 80, relay
        // address at 96 and relay port at 176. The name is five UTF-16 characters, hence 10 bytes,
        // and the zero fill ends it.
        std::vector<BYTE> entered(180, 0);
        std::memcpy(&entered[8], &kRoomId, 4);
        std::memcpy(&entered[12], u"大屏幕房间", 10);
        std::memcpy(&entered[80], &managerId, 4);
        const DWORD loopback = 0x0100007F;
        std::memcpy(&entered[96], &loopback, 4);
        std::memcpy(&entered[176], &avPort, 2);
        Notice(1, entered.data(), 180);
    }
    // Queues the notice in the connection and then sends the window the message that goes with it.
    // SendMessage returns only after the handler has run, so callers can check the outcome at
    // once. If queueing fails, no message is sent.
    void Notice(WPARAM type, const void* payload, LONG length)
    {
        RoomNotice* n = room->GetConnection().QueueNotice(static_cast<LONG>(type), payload, length);
        ASSERT_NE(n, nullptr);
        room->SendMessage(WM_ROOM_NOTIFY, type, reinterpret_cast<LPARAM>(n));
    }
    // In these tests operation 2 puts the target on the seat, 3 takes him off and 1 withdraws a
    // request. Seat 1 is the host screen, 2 and 3 are the fans mics, and 5 and 7 are private
    // seats.
    void MicChange(LONG actor, LONG op, LONG seat, LONG target)
    {
        const MicRequestRecord change{actor, op, seat, target};
        Notice(12, &change, sizeof change);
    }
    // mark 0: he enters now; else he comes with the room's user list.
    void AddMember(RoomUserRecord record, LONG seat = 0, int mark = 0)
    {
        // The record is merged into the connection before the window hears of it, so that the user
        // can already be found by id when the message is handled. The mark travels in the high
        // word of WPARAM, with 1 in the low word.
        record.seatValue = seat;
        int isNew = 0;
        room->GetConnection().MergeUser(&record, &isNew, 0, 0);
        room->SendMessage(WM_ROOM_USER_UPDATED, (static_cast<WPARAM>(mark) << 16) | 1, record.userId);
    }
    // Sends only the window message; taking the user out of the seats, lists and prompts is left
    // to the room, which is what the tests check.
    void Leave(LONG userId) { room->SendMessage(WM_ROOM_USER_LIST_CHANGED, 0, userId); }
    // Counts occurrences of the text over both chat panes, not whole lines. The search goes on one
    // byte after each hit, so a line holding the text twice counts twice.
    size_t ChatLinesWith(const std::string& text)
    {
        const std::string all = ChatText();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++n;
        return n;
    }
    // The user menu the room opens on the user: each item and whether it is enabled.
    std::map<UINT, bool> MenuOn(const RoomUserRecord& target)
    {
        // The runner takes the place of showing the menu: it reads the items and returns 0, which
        // means nothing was chosen, so building the map has no side effect on the room.
        std::map<UINT, bool> items;
        SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
            // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu. Both
            // are passed over, so only commands at the top level are recorded.
            for (int i = 0; i < GetMenuItemCount(menu); ++i)
                if (const UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
                    items[id] = (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
            return 0;
        });
        room->SendMessage(WM_USER_CONTEXT_MENU, 0, reinterpret_cast<LPARAM>(&target));
        // The runner refers to the local map, so it must be removed before this function returns.
        SetPopupMenuRunner({});
        return items;
    }
    // Answers the menu with the given command as if the user had clicked it. The runner does not
    // look at whether the item is enabled. The pump afterwards lets queued messages be handled
    // before the test goes on.
    void ChooseFromMenu(const RoomUserRecord& target, UINT id)
    {
        SetPopupMenuRunner([id](HMENU, POINT) -> UINT { return id; });
        room->SendMessage(WM_USER_CONTEXT_MENU, 0, reinterpret_cast<LPARAM>(&target));
        SetPopupMenuRunner({});
        uitest::Pump();
    }
    // Returns the user ids in the order the box lists them. In the tests the first entry is -1,
    // which belongs to no user. Without a receiver box the result is empty.
    std::vector<LONG> GiftReceivers()
    {
        std::vector<LONG> ids;
        auto* box = static_cast<CComboBox*>(room->GetGiftBar()->GetDlgItem(CWndStageBar::kReceiverBox));
        for (int i = 0; box && i < box->GetCount(); ++i)
            ids.push_back(static_cast<LONG>(box->GetItemData(i)));
        return ids;
    }
    // The role is kept in three places: the account, the viewer's own room record and the
    // connection's user list. All three are set, so that a rule gives the same answer whichever of
    // them it reads.
    void BeViewer(DWORD role)
    {
        g_GlobalData.CurrentUser.roleWord = role;
        g_GlobalData.OwnRoomUser.roleWord = role;
        AddMember(Member(kViewerId, u"测试员", role));
    }
    // The chat's lines without their markup: recorded by the fake web view,
    // or read back from the real page.
    std::string ChatText()
    {
        // Without a fake engine the text has to be read back from the real page, so that case
        // leaves before the casts to FakeWebView below.
        if (!engine)
            return WideToUtf8(apptest::ChatText(*room->GetChatView()).str());
        std::u16string text;
        for (CHtmlDisplayWnd* pane : {&PublicPaneOf(*room->GetChatView()), &PrivatePaneOf(*room->GetChatView())}) {
            auto* view = static_cast<FakeWebView*>(pane->GetView());
            if (!view)
                continue;
            // A fake view does not finish loading by itself. The load is completed here and
            // messages are pumped before the recorded batches are read.
            if (!view->loaded)
                view->FinishLoad();
            uitest::Pump();
            for (const auto& batch : view->batches)
                for (const web::PaneStep& step : batch)
                    if (step.kind == web::PaneStep::Kind::Append)
                        text += step.text + u"\n";
        }
        std::u16string plain;
        // Drops everything between < and >, so <b>小明</b>上麦 becomes 小明上麦. Tests can then search for
        // a sentence however its parts are coloured or linked.
        bool inTag = false;
        for (char16_t c : text) {
            if (c == u'<')
                inTag = true;
            else if (c == u'>')
                inTag = false;
            else if (!inTag)
                plain += c;
        }
        return WideToUtf8(plain);
    }
    // Gives the child's place in its parent's client coordinates, the same coordinates as the
    // layout's rectangles. Both sides are compared as text, so a failure prints the four numbers.
    static std::string Placed(CWnd* child)
    {
        CRect r;
        child->GetWindowRect(&r);
        child->GetParent()->ScreenToClient(&r);
        return Rect(r);
    }
    static std::string Rect(const RECT& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }

    // Read by SetUp, so changing it inside a test body comes too late.
    bool realWeb = false;
    // Declared before the room, so that it is destroyed after it even where TearDown did not reset
    // the room.
    std::optional<FakeWebEngine> engine;
    std::unique_ptr<CBigScreenDlg> room;
    // Not owned here: it belongs to the connection, and is null again once the connection has
    // released it.
    CRecordingQuillet* quillet = nullptr;
};

TEST_F(BigScreenWindowTest, ChildrenSitWhereTheLayoutPutsThem)
{
    Open();
    const BigScreenLayout l = room->CurrentLayout();
    ASSERT_TRUE(l.laidOut);
    ASSERT_NE(room->GetHostBar(), nullptr);
    EXPECT_EQ(Placed(room->GetHostBar()), Rect(l.centre.hostVideo));
    EXPECT_EQ(l.centre.hostVideo.right - l.centre.hostVideo.left, kBigScreenVideoWidth);
    EXPECT_EQ(Placed(room->GetUserBar()), Rect(l.left.userBar));
    EXPECT_EQ(Placed(room->GetHornBar()), Rect(l.right.hornBar));
    // The chat view is one window covering several layout areas, so its rectangle runs from the
    // top left of the upper pane to the bottom right of the input bar.
    const RECT chat{l.centre.panes.upper.left, l.centre.panes.upper.top, l.centre.inputBar.right,
                    l.centre.inputBar.bottom};
    EXPECT_EQ(Placed(room->GetChatView()), Rect(chat));
    const std::vector<std::pair<CWnd*, RECT>> children = {{room->GetRoomHeader(), l.header},
                                       {room->GetFansBar(), l.right.fansBar},
                                       {room->GetGiftBar(), l.right.giftBar},
                                       {room->GetMicListBar(), l.left.micList},
                                       {room->GetManagerBar(), l.left.managerBar},
                                       {room->GetEggButton(), l.centre.goldenEgg},
                                       {room->GetTreasureButton(), l.centre.treasure},
                                       {room->GetOnAirClock(), l.centre.onAirClock}};
    // A missing child stops the test here, before Placed would use a null pointer.
    for (const auto& [child, where] : children) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(Placed(child), Rect(where));
    }
    EXPECT_EQ(room->GetEggButton()->GetDlgCtrlID(), 50011);
    EXPECT_EQ(room->GetTreasureButton()->GetDlgCtrlID(), 50012);
    EXPECT_EQ(room->GetOnAirClock()->m_strText, CString(u"开播00:00"));
    // Beside the host screen's right edge, egg above treasure.
    EXPECT_EQ(l.centre.goldenEgg.left, l.centre.hostVideo.right + 31);
    EXPECT_EQ(l.centre.treasure.bottom, l.centre.hostVideo.bottom - 9);
    // The strip's pictures are there, so its widgets are laid out.
    for (const RECT& widget : {l.centre.counter, l.centre.follow, l.centre.starGrab, l.centre.level})
        EXPECT_GT(widget.right, widget.left);
    // The room's treasure boxes show on the treasure button.
    room->SetTreasureBoxCount(7);
    EXPECT_EQ(room->GetTreasureButton()->GetCountText(), CString(u"7"));
    // Folding the private-mic list gives the user bar the space.
    room->SetMicQueueCollapsed(1);
    CRect client, inner;
    room->GetClientRect(&client);
    room->GetInnerArea(&inner);
    // The folded column is worked out from the current client and inner areas and not from the
    // earlier layout, which described the open list. The folded list is a strip of 27 pixels
    // resting on the manager bar.
    const BigScreenLeftColumn folded = RelayoutBigScreenLeftColumn(client, inner, true);
    EXPECT_EQ(Placed(room->GetMicListBar()), Rect(folded.micList));
    EXPECT_EQ(folded.micList.bottom - folded.micList.top, 27);
    EXPECT_EQ(folded.micList.bottom, l.left.managerBar.top);
    EXPECT_EQ(Placed(room->GetUserBar()), Rect(folded.userBar));
    // No fans-mic popup until one is watched; the big-screen room has no game tabs.
    EXPECT_EQ(room->GetFansPopup(2), nullptr);
    EXPECT_EQ(room->GetGameTabs(), nullptr);
}

// A gift record as the room hands it on: sender, receiver, prop, count,
// time, then the three length-prefixed names.
std::vector<BYTE> GiftRecord(LONG sender, LONG receiver)
{
    // The fixed part is 68 bytes and the names follow it. Fields not written stay 0, among them
    // the gift's value at offset 28, which the experience test fills in itself.
    std::vector<BYTE> g(68, 0);
    const auto put32 = [&](size_t at, int32_t v) { std::memcpy(g.data() + at, &v, 4); };
    put32(4, sender);
    put32(8, receiver);
    put32(12, 2001);
    put32(24, 9);
    put32(48, 1700000000);
    for (const std::u16string& text : {std::u16string(u"小明"), std::u16string(u"老板"), std::u16string(u"生日快乐")}) {
        // The prefix counts bytes, not characters: 小明 is 2 characters and so has the length 4.
        const int32_t n = static_cast<int32_t>(text.size() * 2);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&n);
        g.insert(g.end(), bytes, bytes + 4);
        const BYTE* chars = reinterpret_cast<const BYTE*>(text.data());
        g.insert(g.end(), chars, chars + n);
    }
    // Offset 2 holds the size of what follows the fixed part. With names of 4, 4 and 8 bytes and
    // three prefixes of 4 that is 28, so the record is 96 bytes long. It is written last because
    // the size is known only then.
    const int16_t length = static_cast<int16_t>(g.size() - 68);
    std::memcpy(g.data() + 2, &length, 2);
    return g;
}

TEST_F(BigScreenWindowTest, ADerivedRoomsGameTabsSitUnderTheCaptionBar)
{
    // Uses the derived room, whose strip is created before the base initialises; the plain
    // big-screen room has none.
    Open(4, true);
    ASSERT_NE(room->GetGameTabs(), nullptr);
    const BigScreenLayout l = room->CurrentLayout();
    EXPECT_EQ(Placed(room->GetGameTabs()), Rect(l.gameTabs));
    EXPECT_EQ(l.gameTabs.top, l.header.bottom);
}

// A player that loads any movie, so the free-stage box is made offscreen.
struct StillPlayer : web::IFlashPlayer {
    void SetGeometry(const RECT&) override {}
    // Reporting success is what matters here: the tests need a movie window, not a picture.
    bool Load(const std::u16string&) override { return true; }
    void Play() override {}
    void Stop() override {}
    // The result callback is not called, so nothing in a test may wait for an answer from the
    // movie.
    void CallExternal(const std::u16string&, const std::vector<web::ScriptValue>&,
                      std::function<void(const std::u16string&)>) override
    {
    }
};

TEST_F(BigScreenWindowTest, TheFreeGiftBoxShowsTheGiftsHeldAndAClickSendsOne)
{
    // Has to be set before Open, as the movie is made along with the room's window. The factory is
    // global, so the test clears it again at the end.
    web::SetFlashPlayerFactory(
        [](HWND, const web::FlashPlayerOptions&, web::FlashPlayerSink*) { return std::make_unique<StillPlayer>(); });
    Open(11);
    EXPECT_EQ(room->GetFreeStageMovie(), nullptr) << "KTV rooms have none";
    room->DestroyWindow();
    Open();
    Enter(kBoss);
    // Both the viewer and the manager have to be present: the free gift goes to the manager, and
    // is not sent while he is out of the room.
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kBoss, u"老板"));
    ASSERT_NE(room->GetFreeStageMovie(), nullptr);
    const HWND box = room->GetFreeStageMovie()->GetHostWindow();
    ASSERT_NE(box, nullptr);
    const BigScreenLayout l = room->CurrentLayout();
    // The movie has a window of its own placed in screen coordinates, while the layout speaks of
    // the room's client area. The expected rectangle is therefore converted before the two are
    // compared.
    CRect expected = FreeStageMovieRect(l.centre.hostVideo), placed;
    room->ClientToScreen(&expected);
    ::GetWindowRect(box, &placed);
    EXPECT_EQ(Rect(placed), Rect(expected));
    EXPECT_EQ(Rect(l.centre.freeStageMovie), Rect(FreeStageMovieRect(l.centre.hostVideo)));
    // Counts the free-gift requests by their first words, leaving out whatever else the room has
    // asked of the connection.
    const auto sent = [&] {
        return std::count_if(quillet->requests.begin(), quillet->requests.end(),
                             [](const std::string& r) { return r.starts_with("paper crane"); });
    };
    ::SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(sent(), 0) << "no free gift held";
    // The same click now sends a request, so the number of gifts held is what stopped the first
    // one.
    room->SetSpecialPackageLeft(2);
    ::SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(sent(), 1);
    // It follows the window.
    room->MoveWindow(100, 50, 1200, 800);
    uitest::Pump();
    CRect moved;
    ::GetWindowRect(box, &moved);
    EXPECT_EQ(Rect(moved), Rect(CRect(placed.left + 100, placed.top + 50, placed.right + 100, placed.bottom + 50)));
    // The room is destroyed while the player factory is still set, and only then is the factory
    // cleared for later tests.
    room.reset();
    web::SetFlashPlayerFactory(nullptr);
}

TEST_F(BigScreenWindowTest, TwentyFreeGiftsShowElevenEffectsInsideTheHostVideo)
{
    Open();
    for (int i = 0; i < 20; ++i)
        room->OnSpecialPackageUsed(1);
    // The timer messages are sent by hand, so no real time passes. Timer 10001 turns the waiting
    // gifts into effect windows and 10002 removes them. The first tick leaves nothing pending
    // although only 11 windows appear for 20 gifts.
    room->SendMessage(WM_TIMER, 10001, 0);
    EXPECT_EQ(room->PendingEffects(), 0);
    ASSERT_EQ(room->EffectWindows().size(), 11u);
    const RECT video = room->CurrentLayout().centre.hostVideo;
    for (const auto& effect : room->EffectWindows()) {
        CRect r;
        effect->GetWindowRect(&r);
        room->ScreenToClient(&r);
        EXPECT_EQ(r.Size(), CSize(60, 60));
        EXPECT_TRUE(r.left >= video.left && r.top >= video.top && r.right <= video.right && r.bottom <= video.bottom)
            << Rect(r);
    }
    room->SendMessage(WM_TIMER, 10002, 0);
    EXPECT_TRUE(room->EffectWindows().empty());
    room->SendMessage(WM_TIMER, 10001, 0);
    EXPECT_TRUE(room->EffectWindows().empty()) << "nothing pending";
}

TEST_F(BigScreenWindowTest, GiftLinesTickOnTheCaptionBarExceptInKtvRooms)
{
    // Both kinds get the same gift line, so the kind alone decides whether the ticker runs: it
    // does for 4 and does not for 11.
    for (const LONG kind : {4, 11}) {
        SCOPED_TRACE(kind);
        Open(kind);
        Enter(kBoss);
        AddMember(Member(kAnna, u"小明"));
        AddMember(Member(kBoss, u"老板"));
        const ChatMsgRecord line = GiftLineRecord(GiftRecord(kAnna, kBoss));
        Notice(2, &line, sizeof line);
        ASSERT_NE(room->GetRoomHeader(), nullptr);
        EXPECT_EQ(room->GetRoomHeader()->IsGiftTickerRunning(), kind != 11);
        EXPECT_EQ(room->GetRoomHeader()->GetSenderText().Find(u"小明") >= 0, kind != 11);
        // Destroys this kind's window before the next round of the loop opens another room in its
        // place.
        room->DestroyWindow();
    }
}

// A gift line shows its gift-show strip and its broadcast line; a gift is
// broadcast once however often it comes, until a reset forgets it.
TEST_F(BigScreenWindowTest, GiftLinesShowTheGiftAndBroadcastItOnce)
{
    Open();
    Enter(kBoss);
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    AddMember(Member(kBoss, u"老板"));
    const std::string line = "小明(30000001) 送给：老板(30000003)";
    const ChatMsgRecord shown = GiftLineRecord(GiftHead(kAnna, kBoss, 2));
    Notice(2, &shown, sizeof shown);
    EXPECT_EQ(room->ShowPlayer().Queue().StripCount(), 1u);
    EXPECT_EQ(ChatLinesWith(line), 1u);
    // The chat keeps its text throughout, so the counts add up: 1 after the first line, 2 after
    // the broadcast, still 2 after its repeat.
    const ChatMsgRecord broadcast = GiftLineRecord(GiftHead(kAnna, kBoss, 0, 3));
    Notice(2, &broadcast, sizeof broadcast);
    Notice(2, &broadcast, sizeof broadcast);
    EXPECT_EQ(ChatLinesWith(line), 2u) << "the repeat adds nothing";
    // The reset empties the gift-show strips and the memory of gifts already broadcast, but not
    // the chat, so the same record raises the count from 2 to 3.
    room->ResetRoom(1);
    EXPECT_EQ(room->ShowPlayer().Queue().StripCount(), 0u);
    Notice(2, &broadcast, sizeof broadcast);
    EXPECT_EQ(ChatLinesWith(line), 3u) << "after a reset it is a new gift";
}

TEST_F(BigScreenWindowTest, PackageGiftsShowTheirBannerAndButTheFreeGiftTheirTexts)
{
    Open();
    Enter(kBoss);
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    PackageResult gift{};
    gift.userid = kAnna;
    gift.touserid = kViewerId;
    gift.realpackagenum = 3;
    // With the sender hidden, the banner shows 神秘人 and the id 0 in place of his name and number.
    gift.sendhide = 1;
    room->OnPackageGift(gift, 0);
    EXPECT_NE(ChatText().find("神秘人(0) 送给：测试员 3"), std::string::npos);
    EXPECT_NE(ChatText().find("神秘人赠送给您3"), std::string::npos);
    gift.sendhide = 0;
    gift.packageid = 1066; // the free gift: its banner only
    // A different count from the first gift's 3, so that the search for the second gift's text
    // cannot be answered by a line already in the chat.
    gift.realpackagenum = 5;
    room->OnPackageGift(gift, 0);
    EXPECT_NE(ChatText().find("小明(30000001) 送给：测试员 5"), std::string::npos);
    EXPECT_EQ(ChatText().find("赠送给您5"), std::string::npos);
}

TEST_F(BigScreenWindowTest, ThePoolRollsTheCounterToItsDigitsAndStops)
{
    Open();
    room->SetTreasurePool(123);
    // The counter has nine digits, and each digit's target is its value times 12 pixels: 123 is
    // shown as 000000123, so the last three stand at 12, 24 and 36.
    const std::array<int, 9> target{0, 0, 0, 0, 0, 0, 12, 24, 36};
    EXPECT_EQ(room->Counter().Target(), target);
    int ticks = 0;
    // The bound of 200 ends the loop should the counter miss its target. The digits roll at the
    // same time, so the longest way, 36 pixels, sets the number of ticks.
    while (room->Counter().Shown() != target && ticks < 200) {
        room->SendMessage(WM_TIMER, 1101, 0);
        ++ticks;
    }
    EXPECT_EQ(room->Counter().Shown(), target);
    EXPECT_EQ(ticks, 12) << "36 pixels in steps of 3";
}

TEST_F(BigScreenWindowTest, StarGrabPressesAndOpensTheGrabOrTheManagingHostsSettings)
{
    Open();
    Enter(kBoss);
    // The popup is there, hidden, before the first click, so the room's
    // star-grab props and balance reach it.
    ASSERT_NE(room->GetStarStagePopup(), nullptr);
    EXPECT_FALSE(room->GetStarStagePopup()->IsWindowVisible());
    const CDialogStarStage* made = room->GetStarStagePopup();
    const BigScreenLayout l = room->CurrentLayout();
    // Five pixels inside the widget's top left corner. The widgets of this strip are hit by
    // position in the room's client area, so the mouse messages go to the room itself.
    const LPARAM at = MAKELPARAM(l.centre.starGrab.left + 5, l.centre.starGrab.top + 5);
    // The state goes from 0 at rest to 1 under the mouse and 2 while pressed. Moving from one
    // widget to another also has to switch off the tip of the one left behind.
    room->SendMessage(WM_MOUSEMOVE, 0, at);
    EXPECT_EQ(room->StarGrabState(), 1);
    CString tip;
    room->StarGrabTip().GetText(tip, room.get());
    EXPECT_EQ(tip, CString(u"为主播抢星"));
    EXPECT_TRUE(room->StarGrabTip().IsActive());
    room->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(l.centre.level.left + 5, l.centre.level.top + 5));
    EXPECT_FALSE(room->StarGrabTip().IsActive());
    EXPECT_TRUE(room->LevelTip().IsActive());
    room->LevelTip().GetText(tip, room.get());
    EXPECT_EQ(tip.Find(u"升级还需要"), 0);
    room->SendMessage(WM_MOUSEMOVE, 0, at);
    EXPECT_FALSE(room->LevelTip().IsActive());
    room->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(room->StarGrabState(), 2);
    room->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 300));
    EXPECT_EQ(room->StarGrabState(), 2) << "held while pressed";
    room->SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(room->StarGrabState(), 0);
    ASSERT_EQ(room->GetStarStagePopup(), made) << "a viewer grabs in the popup made with the window";
    EXPECT_TRUE(room->GetStarStagePopup()->IsWindowVisible());
    CRect popup;
    room->GetStarStagePopup()->GetWindowRect(&popup);
    EXPECT_EQ(popup.Size(), CSize(326, 129));
    // Hidden by hand, so that the check at the end can show that the manager's click does not open
    // it again.
    room->GetStarStagePopup()->ShowWindow(SW_HIDE);

    // The room's manager who is a host sets the gifts instead.
    g_GlobalData.CurrentUser.userId = kBoss;
    g_GlobalData.CurrentUser.roleWord = 0x01000000; // a host level
    bool settings = false;
    // Has to be in place before the click, because the settings dialog is modal and the click does
    // not return until it is closed. The callback runs while it is open and closes it.
    uitest::NextModal<CDialogSetStage> next([&](CDialogSetStage& d) {
        settings = true;
        CRect r;
        d.GetWindowRect(&r);
        EXPECT_EQ(r.Width(), 388) << "its height follows its rows of gifts";
        d.EndDialog(IDCANCEL);
    });
    room->SendMessage(WM_MOUSEMOVE, 0, at);
    room->StarGrabTip().GetText(tip, room.get());
    EXPECT_EQ(tip, CString(u"设置抢星礼物"));
    room->SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(settings);
    EXPECT_FALSE(room->GetStarStagePopup()->IsWindowVisible());
    g_GlobalData.CurrentUser.userId = kViewerId;
    g_GlobalData.CurrentUser.roleWord = 0;
}

TEST_F(BigScreenWindowTest, AGuestsFollowChangesNothingAMembersFollowsTheRoom)
{
    Open();
    Enter(kBoss);
    // The favourites are global and SetUp does not clear them, so an entry left from elsewhere
    // would upset the counts below.
    g_GlobalData.FavouriteRooms.clear();
    const BigScreenLayout l = room->CurrentLayout();
    const LPARAM at = MAKELPARAM(l.centre.follow.left + 5, l.centre.follow.top + 5);
    g_GlobalData.CurrentUser.userId = static_cast<LONG>(1000000005u); // a guest
    room->SendMessage(WM_LBUTTONUP, 0, at);
    // The click handler returns the state to 0 for a guest and to 2 once the room is followed; a
    // second click by the member takes it back to 0 and removes the favourite.
    EXPECT_EQ(room->FollowState(), 0);
    EXPECT_TRUE(g_GlobalData.FavouriteRooms.empty());
    EXPECT_NE(ChatText().find("对不起游客不能关注房间"), std::string::npos);
    g_GlobalData.CurrentUser.userId = kViewerId;
    room->SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(room->FollowState(), 2);
    ASSERT_EQ(g_GlobalData.FavouriteRooms.size(), 1u);
    EXPECT_EQ(g_GlobalData.FavouriteRooms.front().roomId, kRoomId);
    room->SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(room->FollowState(), 0);
    EXPECT_TRUE(g_GlobalData.FavouriteRooms.empty());
}

TEST_F(BigScreenWindowTest, FansMicOneMovesToTheHostScreen)
{
    Open();
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    AddMember(Member(kBoss, u"老板", 0x200000));
    MicChange(kBoss, 2, 2, kAnna);
    EXPECT_EQ(room->MicEvents().FansMicUser(2), kAnna);
    EXPECT_NE(ChatText().find("小明(30000001)上粉丝麦主持节目，点击观看"), std::string::npos);
    // Its watch link opens the popup beside the host screen.
    const RoomUserRecord anna = *room->GetConnection().FindUser(kAnna);
    room->OnFansMicLeft(2, reinterpret_cast<LPARAM>(&anna));
    ASSERT_NE(room->GetFansPopup(2), nullptr);
    EXPECT_EQ(room->GetMicUserId(2), kAnna);
    CRect popup, client;
    room->GetFansPopup(2)->GetWindowRect(&popup);
    room->GetClientRect(&client);
    // The popup is placed from the room's client area but is measured on the screen, so its corner
    // is converted first.
    POINT at = FansPopupClientPoint(2, client);
    room->ClientToScreen(&at);
    EXPECT_EQ(Rect(popup), Rect(CRect(at.x, at.y, at.x + kFansPopupWidth, at.y + kFansPopupHeight)));
    // It follows the window, and hides and shows with the private-mic popups.
    room->MoveWindow(100, 50, 1200, 800);
    uitest::Pump();
    CRect moved;
    room->GetFansPopup(2)->GetWindowRect(&moved);
    EXPECT_EQ(Rect(moved), Rect(CRect(popup.left + 100, popup.top + 50, popup.right + 100, popup.bottom + 50)));
    room->ShowPrivateMicPopups(SW_HIDE);
    EXPECT_FALSE(room->GetFansPopup(2)->IsWindowVisible());
    room->ShowPrivateMicPopups(SW_SHOW);
    EXPECT_TRUE(room->GetFansPopup(2)->IsWindowVisible());
    // One change moves her from seat 2 to seat 1. The room itself has to free the fans mic and
    // close its popup; no separate leave is sent for the old seat.
    MicChange(kBoss, 2, 1, kAnna);
    EXPECT_EQ(room->MicEvents().FansMicUser(2), 0);
    EXPECT_EQ(room->GetFansPopup(2), nullptr);
    EXPECT_EQ(room->GetMicUserId(1), kAnna);
    EXPECT_EQ(room->GetHostBar()->GetUserId(), static_cast<DWORD>(kAnna));
    EXPECT_EQ(room->GetConnection().FindUser(kAnna)->stateBits & 0x2, 0x2);
    // Leaving the room frees the host screen; a reset forgets the mics.
    room->SendMessage(WM_ROOM_USER_LIST_CHANGED, 0, kAnna);
    EXPECT_EQ(room->GetMicUserId(1), 0);
    // With 0 the reset drops the users as well as the mics, whereas 1, used before a reconnect,
    // keeps the users.
    room->ResetRoom(0);
    EXPECT_FALSE(room->MicEvents().IsReady());
    EXPECT_EQ(room->GetConnection().UserCount(), 0u);
}

TEST_F(BigScreenWindowTest, ARefusedGiftOrHornReportsTheConnectionsAnswer)
{
    Open();
    Enter(kBoss);
    std::vector<BYTE> record(200, 0);
    for (const LONG type : {2, 3, 5}) {
        // Each type is sent twice, once accepted and once refused, and the return value has to
        // follow the connection's answer.
        SCOPED_TRACE(type);
        quillet->refuseData = false;
        EXPECT_EQ(room->SendRoomData(record.data(), static_cast<LONG>(record.size()), type), 1);
        quillet->refuseData = true;
        EXPECT_EQ(room->SendRoomData(record.data(), static_cast<LONG>(record.size()), type), 0);
    }
    // Refused records are recorded too: three types sent twice make 6.
    EXPECT_EQ(quillet->data.size(), 6u);
}

TEST_F(BigScreenWindowTest, TheResetEndsTheSettingsProgramStartedFromTheRoom)
{
    Open();
    TempFolder folder;
    // The program is looked up by name in the program folder, so a link of that name in a
    // temporary folder is enough. The path is pointed there only while it starts, and set back
    // before the room goes on using it.
    ASSERT_EQ(::symlink(OSTREL_TAMBOR_STANDIN, folder.file("Tambor").c_str()), 0);
    SetAppPathOverride(folder.wide());
    StartSettingsProgram();
    SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
    // Read before the reset, because the process id is needed afterwards to ask the system about
    // it.
    const DWORD pid = g_GlobalData.TamborProcess.GetProcessId();
    ASSERT_NE(pid, 0u);
    room->ResetRoom(0);
    EXPECT_FALSE(g_GlobalData.TamborProcess.IsRunning());
    // Signal 0 sends nothing and only asks whether the process exists. An ended process that
    // nobody has waited for would still be found, so ESRCH shows that it was waited for as well.
    EXPECT_TRUE(::kill(static_cast<pid_t>(pid), 0) < 0 && errno == ESRCH) << "ended and reaped";
}

TEST_F(BigScreenWindowTest, FreeGiftGoesToThePresentManagerOnly)
{
    Open();
    Enter(kBoss);
    AddMember(Member(kViewerId, u"测试员"));
    room->SendMessage(WM_FREE_GIFT_CLICKED, 0, 0);
    EXPECT_TRUE(std::none_of(quillet->requests.begin(), quillet->requests.end(),
                             [](const std::string& r) { return r.starts_with("paper crane"); }))
        << "the manager is not in the room";
    AddMember(Member(kBoss, u"老板"));
    g_GlobalData.PartnerSiteCount = 2;
    g_GlobalData.PartnerSites[1].id = 7; // the second partner site, whatever the room's partner
    room->SendMessage(WM_FREE_GIFT_CLICKED, 0, 0);
    // The partner sites are global. They are put back before the checks, so that a failure does
    // not leave them set for later tests.
    g_GlobalData.PartnerSiteCount = 0;
    g_GlobalData.PartnerSites[1].id = 0;
    FreeGiftRequest expected{kViewerId, kBoss, 7, kRoomId, u"测试员", u"大屏幕房间(10001)"};
    // The recorded request is the command, the room, the receiver and then the packed gift,
    // compared as a whole so that a wrong name or partner id shows up too. Counting exactly one
    // also proves that the first click, with the manager away, sent nothing.
    const std::string sent = "paper crane " + std::to_string(kRoomId) + " " + std::to_string(kBoss) + " " +
                             BuildFreeGiftRequest(expected);
    EXPECT_EQ(std::count(quillet->requests.begin(), quillet->requests.end(), sent), 1);
}

// The room's experience notice carries the host's experience in two
// halves; a gift to the manager adds its value.
TEST_F(BigScreenWindowTest, TheHostsExperienceFillsTheLevelBadge)
{
    Open();
    Enter(kBoss);
    // The value is split into a low half at offset 12 and a high half at 16 of the 20-byte notice.
    const auto experience = [&](DWORD low, DWORD high) {
        std::vector<BYTE> notice(20, 0);
        std::memcpy(&notice[12], &low, 4);
        std::memcpy(&notice[16], &high, 4);
        Notice(39, notice.data(), 20);
    };
    // Level 2 begins at 50000, so 25000 is half of level 1: 50 percent, with the progress at 25.
    experience(25000, 0);
    EXPECT_EQ(room->HostLevel().Level(), 1);
    EXPECT_EQ(room->HostLevel().PercentText(), CString(u"50%"));
    EXPECT_EQ(room->HostLevel().Progress(), 25);
    experience(50000, 0);
    EXPECT_EQ(room->HostLevel().Level(), 2);
    EXPECT_EQ(room->HostLevel().PercentText(), CString(u"0%"));
    // With 190000 needed from 50000, level 2 ends at 240000.
    EXPECT_EQ(room->HostLevel().StillNeeded(), 190000);
    // The badge's tip tells what is still needed.
    const BigScreenLayout l = room->CurrentLayout();
    room->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(l.centre.level.left + 5, l.centre.level.top + 5));
    CString tip;
    room->LevelTip().GetText(tip, room.get());
    EXPECT_EQ(tip, CString(u"升级还需要190000经验"));

    AddMember(Member(kAnna, u"小明"));
    AddMember(Member(kBoss, u"老板"));
    std::vector<BYTE> gift = GiftRecord(kAnna, kBoss);
    const int32_t value = 95000;
    // The gift's value is written at offset 28. It raises the experience from 50000 to 145000,
    // which is 95000 of the 190000 needed, so the progress is at 25 again.
    std::memcpy(gift.data() + 28, &value, 4);
    Notice(5, gift.data(), static_cast<LONG>(gift.size()));
    EXPECT_EQ(room->HostLevel().Experience(), 145000);
    EXPECT_EQ(room->HostLevel().Progress(), 25);
    // The same value sent to someone who is not the room's manager must leave the experience as it
    // was.
    gift = GiftRecord(kAnna, kAnna);
    std::memcpy(gift.data() + 28, &value, 4);
    Notice(5, gift.data(), static_cast<LONG>(gift.size()));
    EXPECT_EQ(room->HostLevel().Experience(), 145000) << "a gift to another counts not";

    experience(0, 1); // 2^32, past the last threshold
    EXPECT_EQ(room->HostLevel().Experience(), 4294967296LL);
    EXPECT_EQ(room->HostLevel().Level(), 2) << "the level computed last stays";
    // Both halves with all bits set make -1 as a signed 64-bit number. It is not stored as
    // experience but puts the badge back to level 1 with 0.
    experience(0xFFFFFFFFu, 0xFFFFFFFFu); // -1 resets
    EXPECT_EQ(room->HostLevel().Level(), 1);
    EXPECT_EQ(room->HostLevel().Experience(), 0);
}

// The activity movie's file under the program folder (in the test's own
// user layer, as the download puts it) while a test runs.
struct ActivityMovieFile {
    // Called in the middle of a test when the file has to appear late. The folder is created
    // first, since the program folder need not have one.
    void Add()
    {
        CreateDirectoryTree(GetAppPath() + u"Activity");
        WriteFileAtomic(NativeWritePath(GetAppPath() + u"Activity/Activity.swf"), "activity movie");
    }
    // Runs at the end of the test body, before TearDown takes the program path back, so it deletes
    // the same folder that Add wrote to.
    ~ActivityMovieFile() { DeleteTree(GetAppPath() + u"Activity"); }
};

TEST_F(BigScreenWindowTest, TheActivityMovieShowsTheRoomsValueAndComesWhenItsFileDoes)
{
    web::SetFlashPlayerFactory(
        [](HWND, const web::FlashPlayerOptions&, web::FlashPlayerSink*) { return std::make_unique<StillPlayer>(); });
    ActivityMovieFile file;
    Open();
    EXPECT_EQ(room->GetActivityMovie(), nullptr) << "no activity runs";
    EXPECT_FALSE(room->IsActivityRetryRunning());
    room->DestroyWindow();

    // The record is filled in before Open because the room decides on the movie while its window
    // is being made.
    g_GlobalData.Activity.isActive = 1;
    g_GlobalData.Activity.swfWidth = 60;
    g_GlobalData.Activity.swfHeight = 40;
    Open();
    EXPECT_EQ(room->GetActivityMovie(), nullptr) << "its file is not there yet";
    EXPECT_TRUE(room->IsActivityRetryRunning());
    // The room's value is kept for the movie to come: the star-grab list
    // notice carries it (its first value 2, its second 7).
    std::vector<BYTE> list(24, 0);
    // The two values sit at offsets 12 and 16. No movie exists yet, so the room has to remember
    // them until one does.
    const int32_t two = 2, seven = 7;
    std::memcpy(&list[12], &two, 4);
    std::memcpy(&list[16], &seven, 4);
    Notice(41, list.data(), 24);
    // A timer tick without the file must keep the retry running; the tick after the file has been
    // added makes the movie and stops it.
    room->SendMessage(WM_TIMER, 50016, 0);
    EXPECT_EQ(room->GetActivityMovie(), nullptr);
    EXPECT_TRUE(room->IsActivityRetryRunning()) << "tried again in five minutes";
    file.Add();
    room->SendMessage(WM_TIMER, 50016, 0);
    ASSERT_NE(room->GetActivityMovie(), nullptr);
    EXPECT_FALSE(room->IsActivityRetryRunning());
    // The value shown is the first number times 8 plus the second: 2 * 8 + 7 = 23. It was set
    // before the movie existed, so this also proves that it was kept.
    EXPECT_EQ(room->ActivityShown(), 23);
    const HWND movie = room->GetActivityMovie()->GetHostWindow();
    ASSERT_NE(movie, nullptr);
    CRect expected = ActivityMovieRect(room->CurrentLayout().centre.hostVideo, SIZE{60, 40}), placed;
    room->ClientToScreen(&expected);
    ::GetWindowRect(movie, &placed);
    EXPECT_EQ(Rect(placed), Rect(expected));

    // A flash shows 2400007 for fourteen seconds, then 7 again.
    room->ShowActivityValue(300000, 7);
    EXPECT_EQ(room->ActivityShown(), 2400007);
    EXPECT_TRUE(room->IsActivityRevertRunning());
    room->SendMessage(WM_TIMER, 50015, 0);
    EXPECT_EQ(room->ActivityShown(), 7);
    EXPECT_FALSE(room->IsActivityRevertRunning());
    // Another value within the fourteen seconds cancels the return; the
    // second list notice flashes when its first value is 0.
    std::vector<BYTE> list2(24, 0);
    // Only the value at offset 20 is set. The first one stays 0, which makes this notice flash
    // with 300000 in its place.
    std::memcpy(&list2[20], &seven, 4);
    Notice(47, list2.data(), 24);
    EXPECT_EQ(room->ActivityShown(), 2400007);
    EXPECT_TRUE(room->IsActivityRevertRunning());
    room->ShowActivityValue(2, 7);
    EXPECT_EQ(room->ActivityShown(), 23);
    EXPECT_FALSE(room->IsActivityRevertRunning());
    // The tick is sent although the timer has been stopped. A late tick must not overwrite the
    // newer value with the old one.
    room->SendMessage(WM_TIMER, 50015, 0);
    EXPECT_EQ(room->ActivityShown(), 23);

    // It follows the window.
    room->MoveWindow(100, 50, 1200, 800);
    CRect moved;
    const CRect shifted(placed.left + 100, placed.top + 50, placed.right + 100, placed.bottom + 50);
    // The movie's window may follow a little after the room's move, so its place is read again
    // until it fits, for up to five seconds. The check below then reports the last place seen.
    uitest::PumpUntil([&] {
        ::GetWindowRect(movie, &moved);
        return moved == shifted;
    }, 5000);
    EXPECT_EQ(Rect(moved), Rect(CRect(placed.left + 100, placed.top + 50, placed.right + 100, placed.bottom + 50)));
    room.reset();
    web::SetFlashPlayerFactory(nullptr);
}

// An activity record without the movie's size leaves the movie out: a host
// without a size would cover the whole room.
TEST_F(BigScreenWindowTest, AnActivityWithoutAMovieSizeShowsNoMovie)
{
    web::SetFlashPlayerFactory(
        [](HWND, const web::FlashPlayerOptions&, web::FlashPlayerSink*) { return std::make_unique<StillPlayer>(); });
    ActivityMovieFile file;
    // The file is there this time, so the missing size is the only reason for having no movie.
    file.Add();
    g_GlobalData.Activity.isActive = 1;
    // Each round leaves out one side only, so a single missing side must be enough.
    for (const SIZE size : {SIZE{0, 40}, SIZE{60, 0}}) {
        SCOPED_TRACE(size.cx);
        g_GlobalData.Activity.swfWidth = size.cx;
        g_GlobalData.Activity.swfHeight = size.cy;
        Open();
        EXPECT_EQ(room->GetActivityMovie(), nullptr);
        // No retry is started either: waiting for the file cannot supply a size.
        EXPECT_FALSE(room->IsActivityRetryRunning());
        room->DestroyWindow();
    }
    room.reset();
    web::SetFlashPlayerFactory(nullptr);
}

TEST_F(BigScreenWindowTest, TheRoomsTimerStartsTheCountdown)
{
    Open();
    room->SetCountdown(300);
    EXPECT_EQ(room->Countdown().Text(), CString(u"00:05:00"));
    EXPECT_EQ(room->Countdown().Width(), 0);
    // One tick takes off one second, from 300 to 299, and the reset sets the count-down to 0
    // without waiting for it to run out.
    room->SendMessage(WM_TIMER, 1102, 0);
    EXPECT_EQ(room->Countdown().Seconds(), 299u);
    room->ResetRoom(0);
    EXPECT_EQ(room->Countdown().Seconds(), 0u);
}

TEST_F(BigScreenWindowTest, TheEngineTakesTheBigScreenSettingsAndOneScreenIsTold)
{
    // Loading the module that the fixture's rooms use gives the same instance, so its list of
    // calls is the one the room's engine writes to.
    HMODULE module = LoadLibraryW(u"" OSTREL_RECORDING_SORVANE_DIR "Sorvane.dll");
    ASSERT_NE(module, nullptr);
    auto get = reinterpret_cast<GetRecordingSorvaneFn>(GetProcAddress(module, "GetRecordingSorvane"));
    ASSERT_NE(get, nullptr);
    std::vector<std::string>& calls = *get()->calls;
    Open();
    // Cleared after Open, so that only what the room's entry and the settings notice cause is
    // searched.
    calls.clear();
    Enter(kBoss);
    std::vector<BYTE> params(20, 0);
    Notice(32, params.data(), 20);
    const std::string config = "LoadConfig " + WideToUtf8(GetAppPath().str()) + "Sorvane\\AVModule-1.xml";
    const auto at = std::find(calls.begin(), calls.end(), config);
    ASSERT_NE(at, calls.end());
    // A distance of 2 means that exactly one call lies between loading the file and applying it.
    // Applying the settings any earlier or later would change the distance.
    EXPECT_EQ(std::find(at, calls.end(), std::string("ApplyConfig 0")) - at, 2) << "after the audio settings";

    // Without a window nothing may be said. The second call passes the room's own window and gets
    // the hint about the single screen.
    room->CheckDualScreen(nullptr);
    EXPECT_EQ(ChatText().find("你暂未设置双屏模式"), std::string::npos);
    room->CheckDualScreen(room.get()); // offscreen: one screen
    EXPECT_NE(ChatText().find("你暂未设置双屏模式"), std::string::npos);
}

// A host's engine of the same module with a window of its own, sending its
// test picture and tone to the relay.
struct HostEngine {
    // The members are initialised in this order and depend on it: the owner window and the module
    // come first, then the two functions taken from the module, then the chat object made with
    // them. If the create function is not found, chat stays null and the destructor releases
    // nothing.
    uitest::RecordingWnd owner;
    HMODULE module = LoadLibraryW(GetAppPath() + u"Sorvane.dll");
    CreateSorvaneObjectFn create = reinterpret_cast<CreateSorvaneObjectFn>(GetProcAddress(module, "CreateSorvaneObject"));
    ReleaseSorvaneObjectFn release =
        reinterpret_cast<ReleaseSorvaneObjectFn>(GetProcAddress(module, "ReleaseSorvaneObject"));
    ISorvaneChat* chat = create ? create(&owner) : nullptr;
    ~HostEngine()
    {
        if (chat)
            release(chat);
    }
};

// Looks at every second pixel in both directions and wants some with strong green and some with
// hardly any. A blank or evenly coloured window has only one of the two, so it does not count as a
// picture.
bool ShowsTestPicture(CWnd* picture)
{
    CRect client;
    picture->GetClientRect(&client);
    bool bright = false, dark = false;
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2) {
            const int green = GetGValue(uitest::BackingPixel(picture, x, y));
            bright = bright || green > 160;
            dark = dark || green < 48;
        }
    return bright && dark;
}

constexpr DWORD kHostLevel1 = 0x01000000, kOwner = 0x200000, kDeputy = 0x10, kSysManager = 0x4, kRoomManager = 0x8;

// The viewer's own camera on the host screen is shown mirrored.
TEST_F(BigScreenWindowTest, TheViewersOwnCameraOnTheHostScreenIsMirrored)
{
    HMODULE module = LoadLibraryW(u"" OSTREL_RECORDING_SORVANE_DIR "Sorvane.dll");
    ASSERT_NE(module, nullptr);
    auto get = reinterpret_cast<GetRecordingSorvaneFn>(GetProcAddress(module, "GetRecordingSorvane"));
    ASSERT_NE(get, nullptr);
    std::vector<std::string>& calls = *get()->calls;
    Open();
    Enter(kBoss);
    std::vector<BYTE> params(20, 0);
    Notice(32, params.data(), 20);
    BeViewer(0);
    // Cleared just before the viewer is put on seat 1, so that calls made during the entry cannot
    // satisfy the searches.
    calls.clear();
    MicChange(kBoss, 2, 1, kViewerId);
    const auto started = std::find_if(calls.begin(), calls.end(),
                                      [](const std::string& c) { return c.rfind("StartLocalVideo ", 0) == 0; });
    ASSERT_NE(started, calls.end()) << testing::PrintToString(calls);
    // The search begins at the start of the local video, so a mirror setting made before that does
    // not count.
    EXPECT_NE(std::find(started, calls.end(), std::string("SetLocalMirror 1")), calls.end());
}

TEST_F(BigScreenWindowTest, MicChangesFeedThePrivateMicListAndTheViewersManagerBar)
{
    Open();
    BeViewer(0);
    AddMember(Member(kAnna, u"小明"));
    // Seat 5 is a private seat, so she is counted in the caption of the private-mic list.
    MicChange(kAnna, 2, 5, kAnna);
    CWndNewMaixuBar* list = room->GetMicListBar();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCaption(), CString(u"私麦(1人)"));
    CSkinButtonEx& manage = ChildWindow<CSkinButtonEx>(*room->GetManagerBar(), MicBarId::PrivateMicManager);
    // The viewer's own seat is what enables the button: with only the other user seated it has no
    // part in this check, and operation 3 on seat 7 disables it again.
    MicChange(kViewerId, 2, 7, kViewerId);
    EXPECT_TRUE(manage.IsWindowEnabled()) << "the viewer's own seat enables his private-mic manager";
    MicChange(kViewerId, 3, 7, kViewerId);
    EXPECT_FALSE(manage.IsWindowEnabled());
    Leave(kAnna);
    EXPECT_EQ(list->GetCaption(), CString(u"私麦(0人)"));
}

TEST_F(BigScreenWindowTest, AHostInTheRoomOpensThePrivateAndFansMics)
{
    Open(4);
    Enter(kBoss);
    BeViewer(kOwner);
    const RoomUserRecord anna = Member(kAnna, u"小明");
    AddMember(anna);
    // The context is built anew on each call, so the item's state follows whoever is in the room
    // at that moment.
    auto vipSeat = [&] { return MicMenuItemState(MicBarId::TakeVipPrivateMic, room->GetManagerBar()->MakeMenuContext()); };
    EXPECT_EQ(vipSeat(), MenuItemState::Disabled);
    EXPECT_FALSE(MenuOn(anna)[UserMenuId::InviteFansMic1]);
    AddMember(Member(kBob, u"主播", kHostLevel1));
    g_GlobalData.OwnRoomUser.roleWord = kOwner | 0x2; // a VIP 1 may take a private seat
    EXPECT_EQ(vipSeat(), MenuItemState::Enabled);
    EXPECT_TRUE(MenuOn(anna)[UserMenuId::InviteFansMic1]);
    Leave(kBob);
    // The viewer still has the role that allowed the seat a moment ago, so the host's leaving
    // alone closes it again.
    EXPECT_EQ(vipSeat(), MenuItemState::Disabled);
    EXPECT_FALSE(MenuOn(anna)[UserMenuId::InviteFansMic1]);
}

// The mic items follow the big-screen room's rules, not the base's.
TEST_F(BigScreenWindowTest, TheUserMenusMicItemsFollowTheBigScreensRules)
{
    Open(4);
    Enter(kBoss);
    AddMember(Member(kBoss, u"主播", kHostLevel1)); // opens the fans mics
    const RoomUserRecord plain = Member(kAnna, u"小明"), host = Member(kBob, u"主播二", kHostLevel1);
    AddMember(plain);
    AddMember(host);
    // Each case holds a whole user record as its target, since the menu is opened on a record and
    // not on an id.
    struct Case {
        const char* what;
        DWORD viewer;
        RoomUserRecord target;
        UINT item;
        bool enabled;
    } cases[] = {
        {"staff put only a host-level user on the host screen", kSysManager, plain, UserMenuId::InviteMic1, false},
        {"a system manager puts a host on the host screen", kSysManager, host, UserMenuId::InviteMic1, true},
        {"a room manager puts nobody else there", kRoomManager, host, UserMenuId::InviteMic1, false},
        {"a deputy owner puts a plain user on fans mic one", kDeputy, plain, UserMenuId::InviteFansMic1, true},
        {"and on fans mic two", kDeputy, plain, UserMenuId::InviteFansMic2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeViewer(c.viewer);
        std::map<UINT, bool> items = MenuOn(c.target);
        // Reading a missing id from the map would give false and look like a disabled item, so its
        // presence is checked first.
        ASSERT_TRUE(items.count(c.item)) << "the item is on the menu";
        EXPECT_EQ(items[c.item], c.enabled);
    }
    // Watching fans mic one: not while its popup shows him.
    BeViewer(0);
    MicChange(kBoss, 2, 2, kAnna);
    // The menu is opened on a copy whose seat is set to 2, because the watch item depends on the
    // position in the record it is given.
    RoomUserRecord onFans = *room->GetConnection().FindUser(kAnna);
    onFans.seatValue = 2;
    EXPECT_TRUE(MenuOn(onFans)[UserMenuId::WatchFansMic1]);
    ChooseFromMenu(onFans, UserMenuId::WatchFansMic1);
    ASSERT_NE(room->GetFansPopup(2), nullptr);
    EXPECT_FALSE(MenuOn(onFans)[UserMenuId::WatchFansMic1]);
}

TEST_F(BigScreenWindowTest, TakingAUserOffAFansMicSendsTheLeaveThenThePrivateSeats)
{
    Open(4);
    Enter(kBoss);
    BeViewer(kSysManager);
    AddMember(Member(kAnna, u"小明"));
    AddMember(Member(kBob, u"小红"));
    MicChange(kBoss, 2, 2, kAnna);
    MicChange(kBob, 2, 5, kBob);
    // The changes above only set the scene. What the connection recorded until now is dropped, so
    // the comparison sees just the two menu choices.
    quillet->micRequests.clear();
    RoomUserRecord anna = *room->GetConnection().FindUser(kAnna);
    anna.seatValue = 2;
    ChooseFromMenu(anna, UserMenuId::MicDown);
    RoomUserRecord bob = *room->GetConnection().FindUser(kBob);
    ChooseFromMenu(bob, UserMenuId::MicDown);
    // Each request is the viewer's id, operation 3, seat 0 and the target. Both have the same
    // form, so the order of the targets tells the fans mic's leave from the private seat's.
    const auto sent = quillet->micRequests;
    // A leave, not a withdrawn request, for the fans mic; then the private seat's.
    EXPECT_EQ(sent, (std::vector<std::vector<LONG>>{{kViewerId, 3, 0, kAnna}, {kViewerId, 3, 0, kBob}}));
}

// A listed host and a listed manager are offered as gift recipients; a user
// who goes leaves the recipients, the viewer's watchers and his prompts.
TEST_F(BigScreenWindowTest, ListedHostsAndStaffBecomeRecipientsAndALeaveTakesEverythingOfHim)
{
    Open();
    Enter(kBoss);
    BeViewer(kOwner);
    constexpr int kListed = 1;
    AddMember(Member(kAnna, u"主播", kHostLevel1), 0, kListed);
    AddMember(Member(kBob, u"管理", kRoomManager), 0, kListed);
    AddMember(Member(30000009, u"路人"), 0, kListed);
    // The host and the manager are added after the first entry, -1, while the passer-by without a
    // role is left out.
    EXPECT_EQ(GiftReceivers(), (std::vector<LONG>{-1, kAnna, kBob}));
    g_GlobalData.OwnRoomUser.stateBits = 0x4; // the viewer on a private seat, Bob watching
    room->PrivateMics().Watchers() = {Member(kBob, u"管理")};
    bool closed = false;
    // The prompt is modal and opens inside the Notice call below, so the leave has to be sent from
    // this callback while it is up. The pump then waits for the dialog to disappear.
    uitest::NextModal<CDialogNeedAgree> prompt([&](CDialogNeedAgree& dialog) {
        EXPECT_EQ(room->MicPrompts().Count(), 1u);
        Leave(kBob);
        closed = uitest::PumpUntil([&] { return !dialog.IsWindowVisible(); });
    });
    const LONG ask[5] = {kBob, 4, 5, kViewerId, 0};
    Notice(11, ask, sizeof ask);
    // Shows that a prompt opened at all; otherwise the checks inside the callback would have been
    // skipped unnoticed.
    EXPECT_TRUE(prompt.Ran());
    EXPECT_TRUE(closed) << "his leave closes the prompt about him";
    EXPECT_EQ(room->MicPrompts().Count(), 0u);
    EXPECT_TRUE(room->PrivateMics().Watchers().empty());
    EXPECT_EQ(GiftReceivers(), (std::vector<LONG>{-1, kAnna}));
    // A withdrawn request closes the prompt too.
    AddMember(Member(kBob, u"管理", kRoomManager));
    uitest::NextModal<CDialogNeedAgree> again([&](CDialogNeedAgree& dialog) {
        // Operation 1 is the withdrawal by the user who asked. The user himself stays in the room,
        // so it is not a leave that closes the prompt this time.
        MicChange(kBob, 1, 0, kBob);
        closed = uitest::PumpUntil([&] { return !dialog.IsWindowVisible(); });
    });
    Notice(11, ask, sizeof ask);
    EXPECT_TRUE(again.Ran());
    EXPECT_TRUE(closed);
}

// A user picked in the user list (or by a chat link) becomes the chat
// input's target and the gift bar's recipient; an invisible one becomes a
// recipient only for the ranks that see him, and oneself nothing.
TEST_F(BigScreenWindowTest, APickedUserBecomesTheChatAndGiftTargetButAnInvisibleOneOnlyForHisRanks)
{
    constexpr DWORD kInvisibleVip7 = 0x400000 | 0x80, kSys = 0x4;
    Open();
    Enter(kBoss);
    AddMember(Member(kAnna, u"小明"));
    AddMember(Member(kBob, u"隐身", kInvisibleVip7));
    const auto target = [&] {
        CString name;
        room->GetChatView()->ToolBar().GetTargetName(name);
        return name;
    };
    CUserListView& list = *room->GetUserBar()->List(UserTab::Users);
    // Selecting the row is all that is done here; the room has to react to the list's own change
    // by setting both targets.
    list.SetItemState(list.Rows().RowOf(kAnna), LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(target(), CString(u"小明"));
    EXPECT_EQ(room->GetGiftBar()->GetReceiverId(), kAnna);

    // The two targets part here: the chat input takes the invisible user, while the gift bar keeps
    // the one it had.
    room->SelectChatTarget(u"隐身", kBob, 1, 0);
    EXPECT_EQ(target(), CString(u"隐身"));
    EXPECT_EQ(room->GetGiftBar()->GetReceiverId(), kAnna) << "no recipient for an ordinary viewer";
    room->SelectChatTarget(u"测试员", kViewerId, 1, 0);
    EXPECT_EQ(target(), CString(u"隐身")) << "oneself is no target";

    // Only the account's role changes, and the same pick that left the gift bar alone before now
    // reaches it.
    g_GlobalData.CurrentUser.roleWord = kSys;
    room->SelectChatTarget(u"隐身", kBob, 1, 0);
    EXPECT_EQ(room->GetGiftBar()->GetReceiverId(), kBob);
}

// A private-mic popup opens beside the left column, under the host screen.
TEST_F(BigScreenWindowTest, APrivateMicPopupOpensUnderTheHostScreen)
{
    Open();
    Enter(kBoss);
    AddMember(Member(kAnna, u"小明"));
    MicChange(kAnna, 2, 5, kAnna);
    // The popup is asked for by this message for a user already on a private seat, so the mic
    // change has to come first.
    room->SendMessage(WM_MIC_STATE_CHANGED, 0, kAnna);
    ASSERT_EQ(room->PrivateMics().Popups().size(), 1u);
    CRect window, inner, popup;
    room->GetWindowRect(&window);
    room->GetInnerArea(&inner);
    room->PrivateMics().Popups()[0]->GetWindowRect(&popup);
    // The place is measured from the room window's outer corner and not from its client area, so
    // the checks hold wherever the window stands on the screen.
    EXPECT_EQ(popup.left - window.left, inner.left + 229 + 5);
    EXPECT_EQ(popup.top - window.top, kBigScreenVideoHeight + 5 + 98);
}

TEST_F(BigScreenWindowTest, TheTreasureButtonAsksForTheAccountsRecord)
{
    Open();
    Enter(kBoss);
    CZWTreasureBtn* button = room->GetTreasureButton();
    ASSERT_NE(button, nullptr);
    // Emptied before the click, so that an update made while entering the room is not counted.
    quillet->steps.clear();
    CRect face;
    button->GetClientRect(&face);
    uitest::Click(button, face.CenterPoint());
    EXPECT_EQ(std::count(quillet->steps.begin(), quillet->steps.end(), "update user info"), 1);
}

TEST_F(BigScreenWindowTest, TheResetEmptiesTheHostScreenAndClosesTheFansMicPopups)
{
    Open();
    Enter(kBoss);
    BeViewer(0);
    AddMember(Member(kAnna, u"小明"));
    AddMember(Member(kBob, u"小红"));
    MicChange(kBoss, 2, 1, kAnna);
    MicChange(kBoss, 2, 3, kBob);
    const RoomUserRecord bob = *room->GetConnection().FindUser(kBob);
    // Opens the popup the way the chat's watch link does, so that the reset has one to close.
    room->OnFansMicLeft(3, reinterpret_cast<LPARAM>(&bob));
    ASSERT_NE(room->GetFansPopup(3), nullptr);
    ASSERT_EQ(room->GetHostBar()->GetUserId(), static_cast<DWORD>(kAnna));
    room->ResetRoom(1); // before a reconnect: the users stay
    EXPECT_EQ(room->GetHostBar()->GetUserId(), 0u) << "the old host's video goes";
    EXPECT_EQ(room->GetFansPopup(3), nullptr);
    EXPECT_EQ(room->MicEvents().FansMicUser(3), 0);
}

// Uses the real page view and the real AV engine in place of the recording ones, with the rest of
// the fixture unchanged.
class BigScreenLive : public BigScreenWindowTest {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a value already in the environment.
        setenv("GST_REGISTRY", GST_REGISTRY_FILE, 0);
        realWeb = true;
        BigScreenWindowTest::SetUp();
        // Comes after the base SetUp, which has just pointed the folder at the recording module;
        // called before it, this would be overwritten.
        CRoomAV::SetModuleFolder(u"");
    }
};

TEST_F(BigScreenLive, TheHostOnSeatOneFillsTheHostScreen)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "taken under a display server";
    // Port 0 lets the system choose a free one, which is why the room and the host both ask
    // relay.port() for it.
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    Open();
    ASSERT_NE(room->AV().Engine(), nullptr) << "the program folder's libSorvane.so";
    Enter(kAnna, relay.port());
    std::vector<BYTE> params(20, 0);
    Notice(32, params.data(), 20);
    ASSERT_TRUE(room->AV().IsConnected());

    // The room is connected to the relay before the host starts sending. The host is declared
    // after the relay, so it is released while the relay still exists.
    HostEngine host;
    ASSERT_TRUE(host.chat);
    // The server, login and audio and video settings all come before Start, and the local video
    // begins only once the engine runs.
    host.chat->SetServer(u"127.0.0.1", relay.port());
    host.chat->Login(kRoomId, kAnna, u"qpzx");
    host.chat->SetVideoParams(0, 320, 240, 10, 10);
    host.chat->SetAudioParams(0, 16000, 2, 16, 32000, 1, 0);
    host.chat->ApplyConfig(0);
    host.chat->SetMode(0);
    ASSERT_TRUE(host.chat->Start());
    ASSERT_TRUE(host.chat->StartLocalVideo(kAnna, u"小明", CRect(0, 0, 320, 240), kVideoWindowStyle, 0, nullptr));

    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明", 0x200));
    AddMember(Member(kBob, u"阿强"));
    MicChange(kAnna, 2, 1, kAnna);
    room->SetCountdown(120);
    ASSERT_EQ(room->GetHostBar()->GetUserId(), static_cast<DWORD>(kAnna));
    CWnd* video = room->AV().Engine()->GetUserVideoWnd(kAnna);
    ASSERT_NE(video, nullptr);
    CWnd* picture = video->GetDlgItem(kVideoSwitchChildId);
    ASSERT_NE(picture, nullptr);
    // The picture travels from the host's engine through the relay into the room's, which takes
    // its time, so the window is looked at again and again for up to thirty seconds.
    ASSERT_TRUE(uitest::PumpUntil([&] { return ShowsTestPicture(picture); }, 30000));
    EXPECT_TRUE(uitest::PumpUntil([&] { return ChatText().find("小明(30000001)上一麦主持!") != std::string::npos; }, 30000));

    host.owner.ShowWindow(SW_HIDE);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    uitest::PumpFor(600);
    // The free-gift box floats over the room once its movie draws (the
    // ribbon is gold); a layered window is stacked by hand.
    ASSERT_NE(room->GetFreeStageMovie(), nullptr);
    CWnd* box = CWnd::FromHandle(room->GetFreeStageMovie()->GetHostWindow());
    // The top byte is the pixel's alpha. More than 0x80, or 128 of 255, means that the movie has
    // really drawn there and the layered window is no longer see-through at that point.
    EXPECT_TRUE(uitest::PumpUntil([&] { return (uitest::GrabbedPixel(box, CPoint(42, 45)) >> 24) > 0x80u; }, 30000));
    CWnd* badge = CWnd::FromHandle(room->GetFreeStageMovie()->GetBadgeWindow());
    // The windows are listed from the bottom up: the room, the movie over it and the badge on top.
    EXPECT_TRUE(uitest::SaveStackedScreenshot({room.get(), box, badge},
                                              std::string(OSTREL_TEST_OUTPUT_DIR) + "big_screen_host.png"));
    // The room's window is closed here because the relay is a local of this test and is gone
    // before TearDown runs.
    room->DestroyWindow();
}

} // namespace
