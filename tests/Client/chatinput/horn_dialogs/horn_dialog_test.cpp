/*
 * Drives the horn dialog and its newer variant through window messages, as a user's clicks would,
 * and checks what reaches the recording room. A test sets the viewer's role, opens a dialog,
 * chooses a kind, fills the edit and sends; the horn then shows up as a binary record, a chat
 * record or JSON, depending on the modes and the kind. Sending greys the button, and for some
 * horns starts a reply timer, which tests step by hand with fake timers. The viewer, word filter
 * and pickers are globals shared with the dialogs, so they must be set before the step that reads
 * them.
 */
#include "dialog_horn.h"
#include "fake_timers.h"
#include "horn_dialog_fixture.h"
#include "horn_rules.h"
#include "new_dialog_horn.h"
#include "ui_testing.h"

#include <memory>
#include <regex>

namespace {

// Role words are bit sets: kPatrol (0x44) contains the kSys bit (0x4), and kInvisible is added to
// another role with an OR, so kSys | kInvisible is 0x84.
constexpr DWORD kSys = 0x4, kPatrol = 0x44, kRoomManager = 0x8, kVip4 = 0x400, kInvisible = 0x80;

CString Text(CWnd* window)
{
    CString text;
    window->GetWindowText(text);
    return text;
}

// Gives the text's raw bytes in the machine's own order, two per UTF-16 unit and without the
// terminator, as the records carry it.
std::string Utf16Bytes(const char16_t* text)
{
    return std::string(reinterpret_cast<const char*>(text), std::char_traits<char16_t>::length(text) * 2);
}

// The horn record a dialog sends: kind 0, its length, the colour, no font.
std::string HornRecordBytes(COLORREF colour, const char16_t* text)
{
    // The text starts at byte 100, right after the header, and the length at byte 2 counts both.
    // For "hi" the body is 4 bytes and the length 104. Header bytes not set here must be zero in
    // the dialog's record too.
    const std::string body = Utf16Bytes(text);
    std::string record(100, '\0');
    const WORD length = static_cast<WORD>(100 + body.size());
    std::memcpy(&record[2], &length, 2);
    std::memcpy(&record[4], &colour, 4);
    return record + body;
}

// Holds one open dialog at a time and offers the clicks and queries the tests share.
class HornDialogs : public HornDialogTest {
protected:
    // Package mode and preset text are set before Create, so the dialog already has them when its
    // window is built. The reference returned is good until the next Close or Open, because
    // opening another dialog deletes the one held.
    template <class Dialog = CDialogHorn>
    Dialog& Open(int hornMode, int packageMode = 0, const CString& preset = u"")
    {
        auto dialog = std::make_unique<Dialog>(room, hornMode);
        Dialog& d = *dialog;
        d.SetPackageMode(packageMode);
        if (!preset.IsEmpty())
            d.SetText(preset);
        EXPECT_TRUE(d.Create(IDD_HORN, &room.window));
        d.ShowWindow(SW_SHOW);
        // Only the ownership moves; the dialog stays where it is, so d is still valid for the
        // return.
        m_dialog = std::move(dialog);
        return d;
    }
    void Close()
    {
        // A dialog may have destroyed its own window already, as the close box does; then only the
        // object is left to delete.
        if (m_dialog && m_dialog->GetSafeHwnd())
            m_dialog->DestroyWindow();
        m_dialog.reset();
    }
    void TearDown() override
    {
        // The dialog goes first, while the settings file and pickers it may use are still in
        // place.
        Close();
        HornDialogTest::TearDown();
    }
    // Sends the click's message to the dialog, not to the button, so a greyed button doesn't hold
    // it back. Tests that care about greying must ask Live.
    static void Command(CDialog& d, int id)
    {
        d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(id)->GetSafeHwnd()));
    }
    static void Type(CDialogHorn& d, const CString& text) { d.Edit().SetWindowText(text); }
    static bool Live(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }
    static COLORREF TextColour(CDialog& d, int id)
    {
        // The cast is unchecked: id must name a button of this class.
        return static_cast<CZWDlgBtn*>(d.GetDlgItem(id))->m_crText;
    }
    // The kind buttons shown, left to right, with their x.
    static std::vector<std::pair<UINT, int>> Row(CDialog& d)
    {
        // Visibility also depends on the parent, so the dialog itself must be shown, as Open does.
        // Positions are turned into the dialog's own coordinates, which makes them independent of
        // where the window stands.
        std::vector<std::pair<UINT, int>> row;
        for (UINT id : {IDC_HORN_SMALL, IDC_HORN_BIG, IDC_HORN_NOTICE, IDC_HORN_FLY}) {
            CWnd* radio = d.GetDlgItem(static_cast<int>(id));
            if (!radio->IsWindowVisible())
                continue;
            CRect place;
            radio->GetWindowRect(&place);
            d.ScreenToClient(&place);
            row.emplace_back(id, place.left);
        }
        std::sort(row.begin(), row.end(), [](auto& a, auto& b) { return a.second < b.second; });
        return row;
    }

    std::unique_ptr<CDialogHorn> m_dialog;
};

// Checks which kinds are offered, which one is chosen at the start, and the price, title and
// controls that go with it.
TEST_F(HornDialogs, KindButtonsByModeRightsAndPackage)
{
    struct Case {
        bool newDialog;
        int hornMode, packageMode;
        DWORD role;
        std::vector<UINT> row;
        int kind;
        const char16_t* price;
        const char16_t* title;
    };
    // The rows list control ids from left to right. Compare the last two cases: in package mode 2
    // the dialog starts on kind 12 and a higher role adds a button without changing that start.
    const Case cases[] = {
        {false, 1, 0, 0, {5045, 1330}, 3, u"小喇叭：需要消耗500点券", u"发送小喇叭"},
        {false, 1, 0, kPatrol, {5045, 1330, 5061}, 3, u"小喇叭：需要消耗500点券", u"发送小喇叭"},
        {false, 0, 0, kVip4, {5046}, 10, u"临时公告：免费发送，只在本房间公屏显示", u"发送公告"},
        {true, 1, 1, kSys, {5045, 5061}, 3, u"小喇叭：需要消耗500点券", u"发送小喇叭"},
        {true, 1, 2, 0, {1330}, 12, kFlyScreenPriceText, u"发送小喇叭"},
        {true, 1, 2, kSys, {1330, 5061}, 12, kFlyScreenPriceText, u"发送小喇叭"},
    };
    for (const Case& c : cases) {
        SetViewer(c.role);
        CDialogHorn& d = c.newDialog ? Open<CNewDialogHorn>(c.hornMode, c.packageMode) : Open(c.hornMode, c.packageMode);
        std::vector<UINT> ids;
        for (size_t n = 0; n < Row(d).size(); ++n) {
            ids.push_back(Row(d)[n].first);
            // Visible buttons close up, so a hidden kind leaves no gap: the first stands at 20,
            // the second at 110, the third at 200.
            EXPECT_EQ(Row(d)[n].second, 20 + 90 * static_cast<int>(n));
        }
        EXPECT_EQ(ids, c.row) << c.newDialog << c.hornMode << c.packageMode;
        EXPECT_EQ(d.GetHornKind(), c.kind);
        EXPECT_EQ(d.IsDlgButtonChecked(HornKindRuleOf(c.kind).radio), BST_CHECKED);
        EXPECT_EQ(Text(d.GetDlgItem(IDC_HORN_PRICE)).str(), std::u16string(c.price));
        EXPECT_EQ(d.GetDlgItem(IDC_HORN_TARGET)->IsWindowVisible() != 0, c.kind == kHornFlyScreen);
        // The font button belongs to the notice, the colour to the paid horns.
        EXPECT_EQ(Live(d, IDC_HORN_FONT), c.hornMode == 0);
        EXPECT_EQ(Live(d, IDC_HORN_COLOR), c.kind == kHornSmall || c.kind == kHornBig);
        Close();
    }
    // Without the notice rights the notice button shows, greyed.
    SetViewer(0);
    CDialogHorn& d = Open(0);
    EXPECT_TRUE(d.GetDlgItem(IDC_HORN_NOTICE)->IsWindowVisible());
    EXPECT_FALSE(Live(d, IDC_HORN_NOTICE));
}

TEST_F(HornDialogs, ChoosingAKindSetsLimitEnablesAndColours)
{
    SetViewer(kSys);
    CDialogHorn& d = Open(1);
    struct Case {
        int id;
        long limit;
        bool faces, colour, font;
    };
    // Each click changes the kind chosen before it. Starting with the fly-screen horn shows that
    // faces and colour come back afterwards, and that the limit goes down again from 180 to 120.
    const Case cases[] = {
        {IDC_HORN_FLY, 20, false, false, false},
        {IDC_HORN_BIG, 180, true, true, false},
        {IDC_HORN_SMALL, 120, true, true, false},
    };
    for (const Case& c : cases) {
        Command(d, c.id);
        EXPECT_EQ(d.Edit().GetLimitText(), c.limit) << c.id;
        EXPECT_EQ(Live(d, IDC_HORN_FACES), c.faces) << c.id;
        EXPECT_EQ(Live(d, IDC_HORN_COLOR), c.colour) << c.id;
        EXPECT_EQ(Live(d, IDC_HORN_FONT), c.font) << c.id;
        // The caption colour has to follow the enabled state: 0 for a live button, 0x999999 for a
        // greyed one.
        for (int button : {IDC_HORN_FACES, IDC_HORN_COLOR, IDC_HORN_FONT})
            EXPECT_EQ(TextColour(d, button), Live(d, button) ? 0u : 0x999999u) << c.id << " " << button;
        for (int radio : {IDC_HORN_SMALL, IDC_HORN_BIG, IDC_HORN_FLY})
            EXPECT_EQ(d.IsDlgButtonChecked(radio), radio == c.id ? BST_CHECKED : BST_UNCHECKED);
    }
    // A fly-screen horn keeps the first 20 characters of a longer text.
    Type(d, u"一二三四五六七八九十abcdefghijklmno");
    Command(d, IDC_HORN_FLY);
    EXPECT_EQ(Text(&d.Edit()).str(), u"一二三四五六七八九十abcdefghij");
}

// Follows a paid horn from the click to the time-out, for a plain viewer, a system manager and an
// invisible one.
TEST_F(HornDialogs, SmallAndBigHornsGoAsRecordsAndWaitForTheirResult)
{
    struct Case {
        DWORD role;
        int radio, kind;
        const char16_t* text;
    };
    // The filtered word turns into three stars whatever its length. An invisible sender loses the
    // nickname but keeps the id, and the text follows on a new line.
    const Case cases[] = {
        {0, IDC_HORN_SMALL, kHornSmall, u"tester(20000001):\r\n大家好 ***"},
        {kSys, IDC_HORN_BIG, kHornBig, u"tester(20000001):\r\n大家好 ***"},
        {kSys | kInvisible, IDC_HORN_BIG, kHornBig, u"(20000001):\r\n大家好 ***"},
    };
    g_GlobalData.WordFilter = {u"坏话"};
    for (const Case& c : cases) {
        SetViewer(c.role);
        room.horns.clear();
        // Must exist before the dialog sends, so that the reply timer runs on the fake clock. A
        // new one for each case keeps the times apart.
        uitest::FakeTimers timers;
        CDialogHorn& d = Open(1);
        Command(d, c.radio);
        Type(d, u"大家好 坏话");
        Command(d, IDC_HORN_SEND);
        ASSERT_EQ(room.horns.size(), 1u) << c.role;
        EXPECT_EQ(room.horns[0].kind, c.kind);
        // The colour is asked from the dialog, so the comparison holds whatever colour the
        // settings gave it.
        EXPECT_EQ(room.horns[0].record, HornRecordBytes(d.GetHornColor(), c.text));
        EXPECT_FALSE(Live(d, IDC_HORN_SEND));
        EXPECT_FALSE(Live(d, IDC_HORN_FACES));
        EXPECT_FALSE(Live(d, IDC_HORN_COLOR));
        EXPECT_EQ(TextColour(d, IDC_HORN_SEND), 0x999999u);
        EXPECT_TRUE(d.IsReplyTimerRunning());

        // No answer within 30 seconds: the viewer is told and may try again.
        timers.Advance(29999);
        // One millisecond short of the limit nothing may have happened; the next step pins the
        // time-out at exactly 30000.
        EXPECT_TRUE(room.system.empty());
        timers.Advance(1);
        ASSERT_EQ(room.system.size(), 1u);
        // Kind -1 shows that the line came through ShowSystemMessage, since ShowSystemText would
        // have filed it under 11.
        EXPECT_EQ(room.system[0], (std::pair<std::u16string, int>{u"发送小喇叭失败", -1}));
        EXPECT_TRUE(Live(d, IDC_HORN_SEND));
        EXPECT_EQ(TextColour(d, IDC_HORN_SEND), 0u);
        EXPECT_TRUE(Live(d, IDC_HORN_COLOR));
        EXPECT_FALSE(d.IsReplyTimerRunning());
        room.system.clear();
        Close();
    }
}

// The same dialog stays open while the viewer and the room change under it, so each click must
// read them afresh.
TEST_F(HornDialogs, RefusalsSendNothing)
{
    // An empty text, an invisible small horn, a room left.
    SetViewer(kSys | kInvisible);
    CDialogHorn& d = Open(1);
    Command(d, IDC_HORN_SEND);
    EXPECT_EQ(room.boxes, (std::vector<std::u16string>{u"请输入发送的内容！如果不发送内容，可以点右上角的关闭按钮！"}));
    Type(d, u"hi");
    Command(d, IDC_HORN_SEND);
    // Exactly one line is expected although the viewer was invisible at the first click too: the
    // empty text was refused before invisibility was looked at.
    EXPECT_EQ(room.system, (std::vector<std::pair<std::u16string, int>>{{u"您处于隐身状态，不能进行此操作！", 11}}));
    // Visible again and with the text still to send, the viewer can now be refused only for the
    // missing room.
    SetViewer(0);
    room.roomId = 0;
    Command(d, IDC_HORN_SEND);
    EXPECT_TRUE(room.horns.empty());
    EXPECT_TRUE(Live(d, IDC_HORN_SEND));
    EXPECT_FALSE(d.IsReplyTimerRunning());
}

// Checks the optional target of a fly-screen horn: none, someone in the room, the viewer, and an
// id the room doesn't know.
TEST_F(HornDialogs, FlyScreenTargets)
{
    room.users[30000002] = u"小王";
    // The viewer is listed as present as well, so the refusal of the own id can't be mistaken for
    // a failed lookup.
    room.users[kOwnId] = u"tester";
    struct Case {
        const char16_t* target;
        const char16_t* box; // null: sent
        const char* pattern;
    };
    // Sent texts end in the time of day, which differs from run to run, so they are matched by
    // pattern; the brackets are escaped because they belong to the text.
    const Case cases[] = {
        {u"", nullptr, "10001房间tester\\(20000001\\):飞 \\(\\d\\d:\\d\\d:\\d\\d\\)"},
        {u"30000002", nullptr, "10001房间tester\\(20000001\\)对小王\\(30000002\\)说：飞 \\(\\d\\d:\\d\\d:\\d\\d\\)"},
        {u"20000001", u"你输入的ID不能是自己的ID！", nullptr},
        {u"30000009", u"你输入的ID不存在，或者不在本房间！", nullptr},
    };
    for (const Case& c : cases) {
        room.horns.clear();
        room.boxes.clear();
        CDialogHorn& d = Open(1);
        Command(d, IDC_HORN_FLY);
        d.GetDlgItem(IDC_HORN_TARGET)->SetWindowText(c.target);
        Type(d, u"飞");
        Command(d, IDC_HORN_SEND);
        if (c.box) {
            EXPECT_EQ(room.boxes, (std::vector<std::u16string>{c.box}));
            EXPECT_TRUE(room.horns.empty());
            EXPECT_FALSE(d.IsReplyTimerRunning());
            EXPECT_TRUE(Live(d, IDC_HORN_SEND));
        } else {
            ASSERT_EQ(room.horns.size(), 1u) << c.pattern;
            EXPECT_EQ(room.horns[0].kind, kHornFlyScreen);
            const std::string& r = room.horns[0].record;
            // Skips the 100-byte header and counts in UTF-16 units: a record of 120 bytes would
            // hold 10.
            const std::u16string text(reinterpret_cast<const char16_t*>(r.data() + 100), (r.size() - 100) / 2);
            // The pattern is matched as UTF-8 bytes, and regex_match demands the whole text, so
            // nothing may stand before or after it.
            EXPECT_TRUE(std::regex_match(WideToUtf8(text), std::regex(c.pattern))) << WideToUtf8(text);
            EXPECT_TRUE(d.IsReplyTimerRunning());
            EXPECT_FALSE(Live(d, IDC_HORN_SEND));
        }
        Close();
    }
}

// A temporary notice takes the chat path: the record goes out through SendChat and a copy is shown
// to the sender through AddRoomChat, with no horn and no wait for a reply.
TEST_F(HornDialogs, TempNoticeGoesAsChatWithItsEcho)
{
    SetViewer(kRoomManager);
    CDialogHorn& d = Open(0);
    Type(d, u"今晚:0C01");
    Command(d, IDC_HORN_SEND);
    ASSERT_EQ(room.chats.size(), 1u);
    const std::string& sent = room.chats[0].record;
    EXPECT_EQ(room.chats[0].target, kOwnId);
    EXPECT_EQ(room.chats[0].target2, 0);
    const std::u16string text = u"今晚:0C01    －－【tester】(20000001)发布"; // no face catalogue: the code stays
    std::string head(4, '\0');
    // This header differs from a horn's: the kind at byte 0, the length at 2, then 96 bytes of
    // text format and the text from byte 100. The 33 characters here make 66 bytes, so the length
    // is 166.
    const WORD kind = 266, length = static_cast<WORD>(100 + text.size() * 2);
    std::memcpy(&head[0], &kind, 2);
    std::memcpy(&head[2], &length, 2);
    EXPECT_EQ(sent.substr(0, 4), head);
    EXPECT_EQ(sent.substr(4, 96), std::string(reinterpret_cast<const char*>(&g_GlobalData.HornTextFormat), 96));
    EXPECT_EQ(sent.substr(100), Utf16Bytes(text.c_str()));

    ASSERT_EQ(room.echoes.size(), 1u);
    const std::string& echo = room.echoes[0];
    LONG at4 = 0, at12 = 0;
    std::memcpy(&at4, echo.data() + 4, 4);
    std::memcpy(&at12, echo.data() + 12, 4);
    EXPECT_EQ(at4, kOwnId);
    EXPECT_EQ(at12, kOwnId);
    // The echo is the sent record behind a 28-byte head, which carries the viewer's id at bytes 4
    // and 12. Here the record fills bytes 28 to 193 of the 540.
    EXPECT_EQ(echo.substr(28, sent.size()), sent);
    // With no answer to wait for, the edit is emptied at once and Send stays usable.
    EXPECT_EQ(Text(&d.Edit()).str(), u"");
    EXPECT_TRUE(Live(d, IDC_HORN_SEND));
    EXPECT_FALSE(d.IsReplyTimerRunning());

    // Invisible, or without the rights: nothing goes.
    room.chats.clear();
    SetViewer(kSys | kInvisible);
    Type(d, u"x");
    Command(d, IDC_HORN_SEND);
    EXPECT_EQ(room.system.back().first, u"您当前处于隐身状态，不能发临时公告！");
    SetViewer(0);
    Command(d, IDC_HORN_SEND);
    EXPECT_TRUE(room.chats.empty());
}

// Horns paid from the package leave as JSON, through a request of their own for each kind, and not
// as horn records.
TEST_F(HornDialogs, PackageHornsGoAsJsonAndOnlyTheNewBigHornIsTimed)
{
    struct Case {
        int packageMode;
        int radio;
        bool small;
    };
    for (const Case& c : {Case{1, IDC_HORN_SMALL, true}, Case{2, IDC_HORN_FLY, false}}) {
        room.packageHorns.clear();
        room.packageFlyScreens.clear();
        CDialogHorn& d = Open<CNewDialogHorn>(1, c.packageMode);
        Command(d, c.radio);
        Type(d, u"包裹");
        Command(d, IDC_HORN_SEND);
        EXPECT_TRUE(room.horns.empty());
        const auto& sent = c.small ? room.packageHorns : room.packageFlyScreens;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, 10001);
        const std::string& json = sent[0].second;
        EXPECT_NE(json.find(c.small ? "\"packageid\": 1059" : "\"packageid\": 1060"), std::string::npos) << json;
        // For the fly-screen horn the expected position is npos: its request must not carry a
        // colour.
        EXPECT_EQ(json.find("\"color\""), c.small ? json.find("\"color\"") : std::string::npos);
        EXPECT_NE(json.find("\"srcname\": \"tester\""), std::string::npos);
        // Send is greyed although no timer runs, unlike in the plain dialog, where a sent horn
        // starts one.
        EXPECT_FALSE(d.IsReplyTimerRunning()) << c.packageMode;
        EXPECT_FALSE(Live(d, IDC_HORN_SEND));
        Close();
    }
    // Of the new dialog's horns only the big one waits for its answer.
    SetViewer(kSys);
    for (int radio : {IDC_HORN_SMALL, IDC_HORN_BIG}) {
        room.horns.clear();
        CDialogHorn& d = Open<CNewDialogHorn>(1, 0);
        Command(d, radio);
        Type(d, u"大家好");
        Command(d, IDC_HORN_SEND);
        ASSERT_EQ(room.horns.size(), 1u) << radio;
        // The plain dialog times its small horn too; in the new one the small horn must leave the
        // timer alone.
        EXPECT_EQ(d.IsReplyTimerRunning(), radio == IDC_HORN_BIG) << radio;
        Close();
    }
}

// Covers the two ways a dialog hears that it is done: the result message from the room and the
// close box.
TEST_F(HornDialogs, ResultAndCloseBox)
{
    uitest::FakeTimers timers;
    CDialogHorn& d = Open(1);
    Type(d, u"hi");
    Command(d, IDC_HORN_SEND);
    ASSERT_TRUE(d.IsReplyTimerRunning());
    d.SendMessage(CDialogHorn::kSentMessage, 0, 0);
    EXPECT_FALSE(d.IsReplyTimerRunning());
    EXPECT_TRUE(Live(d, IDC_HORN_SEND));
    // A full time-out's worth of time passes without a failure line, so the result really stopped
    // the timer.
    timers.Advance(30000);
    EXPECT_TRUE(room.system.empty());

    // Opening again deletes the first dialog, so d must not be used from here on.
    CDialogHorn& again = Open(1);
    again.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    // The close box destroys the window while the test still owns the object.
    EXPECT_FALSE(again.GetSafeHwnd());
    // The room's messages are read only after a pump, so that a posted one has arrived. Exactly
    // one is expected, and replacing the first dialog must not have added another.
    uitest::Pump();
    EXPECT_EQ(room.window.PrivateMessages(), (std::vector<UINT>{CDialogHorn::kClosedMessage}));
}

TEST_F(HornDialogs, EnterInTheEditSends)
{
    CDialogHorn& d = Open(1);
    Type(d, u"回车发送");
    uitest::Key(&d.Edit(), VK_RETURN);
    ASSERT_EQ(room.horns.size(), 1u);
    // The 8 bytes are the four characters at two bytes each. They are searched for, not compared,
    // because the header and the sender's name come before them.
    EXPECT_NE(room.horns[0].record.find(std::string(reinterpret_cast<const char*>(u"回车发送"), 8)), std::string::npos);
}

TEST_F(HornDialogs, FacePickedGoesToTheEndOfTheText)
{
    CDialogHorn& d = Open(1, 0, u"你好");
    // The message carries a bare pointer to the face code. SendMessage returns only after it is
    // handled, so the text need not live longer. The code is appended with a colon before it.
    d.SendMessage(CDialogHorn::kFacePickedMessage, 0, reinterpret_cast<LPARAM>(u"0A01"));
    EXPECT_EQ(Text(&d.Edit()).str(), u"你好:0A01");
}

TEST_F(HornDialogs, ColourChoiceIsKeptInTheSettings)
{
    // Takes the place of the colour dialog: the choice is written through the reference, and true
    // means the user accepted it.
    GetHornPickers().chooseColor = [](CWnd*, COLORREF& colour) {
        colour = 0x123456;
        return true;
    };
    CDialogHorn& d = Open(1);
    Command(d, IDC_HORN_COLOR);
    EXPECT_EQ(d.GetHornColor(), 0x123456u);
    Close();
    // This is a new object, so it can know the colour only from what the first dialog saved.
    CDialogHorn& reopened = Open(1);
    EXPECT_EQ(reopened.GetHornColor(), 0x123456u);
    Type(reopened, u"x");
    Command(reopened, IDC_HORN_SEND);
    ASSERT_EQ(room.horns.size(), 1u);
    COLORREF sent = 0;
    // The colour stands at byte 4 of the horn record, after the kind and the length.
    std::memcpy(&sent, room.horns[0].record.data() + 4, 4);
    EXPECT_EQ(sent, 0x123456u);
    // Back to black for the next run.
    GetHornPickers().chooseColor = [](CWnd*, COLORREF& colour) {
        colour = 0;
        return true;
    };
    // Sending greyed the colour button along with Send, so both are made live before the next
    // choice.
    reopened.EnableSend();
    Command(reopened, IDC_HORN_COLOR);
}

} // namespace
