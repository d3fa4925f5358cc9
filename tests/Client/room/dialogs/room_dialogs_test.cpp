/*
 * Drives the room's modal dialogs with simulated clicks and keys and checks what they hand to
 * their hosts. Each test registers a NextModal callback and then calls DoModal; the callback
 * operates the open dialog and must end it, or DoModal would not return. Results are collected by
 * small host classes that record calls in place of a room, a password sender or the main window.
 * Message boxes go through the fixture, which stores their texts in boxes and answers according to
 * answerYes.
 */
#include "dialog_kick_box.h"
#include "dialog_set_pwd.h"
#include "dialog_setting_room_time_grap.h"
#include "dialog_transfer.h"
#include "cwinapp.h"
#include "next_modal.h"
#include "recording_wnd.h"
#include "room_dialog_fixture.h"
#include "ui_testing.h"

namespace {

CString Text(CWnd* window)
{
    CString text;
    window->GetWindowText(text);
    return text;
}

// Clicks a point inside the control instead of setting its state, so the dialog's own click
// handling runs as well.
void ClickCheck(CDialog& dialog, int id) { uitest::Click(dialog.GetDlgItem(id), CPoint(6, 8)); }

using Sent = std::vector<std::string>;

// Walks through one session: VIP-only is turned off, silencing guests is refused, an interval of 0
// is rejected and 20 is accepted.
TEST_F(RoomDialogTest, ChatSettingsShowTheRulesAndSendTheChanges)
{
    SettingsRoom room;
    room.settings.options = 0x10; // VIP only, guests may speak
    room.settings.interval = 5;
    room.kind = 4;                // a big-screen room: no automatic mic box
    room.manager = false;
    CDialogSettingRoomTimeGrap dialog(nullptr, room);
    uitest::NextModal<CDialogSettingRoomTimeGrap> next([&](CDialogSettingRoomTimeGrap& d) {
        CWnd* interval = d.GetDlgItem(IDC_ROOM_INTERVAL);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ROOM_VIP_ONLY), BST_CHECKED);
        // The stored interval is 5, yet the field shows 0 and is disabled while VIP-only is
        // ticked.
        EXPECT_EQ(Text(interval).str(), u"0");
        EXPECT_FALSE(interval->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_ROOM_AUTO_MIC)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_ROOM_MYSTERY)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_ROOM_CONSENT)->IsWindowEnabled());
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ROOM_GUESTS_SILENT), BST_UNCHECKED);

        ClickCheck(d, IDC_ROOM_VIP_ONLY);
        EXPECT_TRUE(interval->IsWindowEnabled());
        // Turning VIP-only off enables the field and puts 1 in it, not the stored 5.
        EXPECT_EQ(Text(interval).str(), u"1");

        // Silencing guests asks; "no" leaves the box as it was.
        answerYes = false;
        ClickCheck(d, IDC_ROOM_GUESTS_SILENT);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ROOM_GUESTS_SILENT), BST_UNCHECKED);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], kGuestsSilentQuestion);

        // An interval of 0 keeps the dialog open.
        interval->SetWindowText(u"0");
        uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
        EXPECT_EQ(boxes.back(), kIntervalRejectedText);
        EXPECT_TRUE(d.IsWindowVisible());
        interval->SetWindowText(u"20");
        uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(next.Ran());
    // Two records go out in this order: one with sub-command 0 and state 1, then one with
    // sub-command 1 carrying the interval 20.
    EXPECT_EQ(room.sent, (Sent{"0 0 0 1", "1 0 20 1"}));
    // The options go from 0x10 to 0x11. Unticking VIP-only adds bit 0x01, and bit 0x10 stays
    // because silencing guests was answered with "no".
    EXPECT_EQ(room.settings.options, 0x11u);
    EXPECT_EQ(room.settings.interval, 20);
}

// A box is changed before cancelling, so the test shows that edits are dropped and not merely that
// an untouched dialog sends nothing.
TEST_F(RoomDialogTest, ChatSettingsCancelSendsNothing)
{
    SettingsRoom room;
    room.settings.options = 0x01;
    room.settings.interval = 5;
    CDialogSettingRoomTimeGrap dialog(nullptr, room);
    uitest::NextModal<CDialogSettingRoomTimeGrap> next([&](CDialogSettingRoomTimeGrap& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_ROOM_CONSENT)->IsWindowEnabled());
        ClickCheck(d, IDC_ROOM_CONSENT);
        uitest::Click(d.GetDlgItem(IDCANCEL), CPoint(10, 8));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(room.sent.empty());
    EXPECT_EQ(room.applied, 0);
}

class PasswordQuillet : public IRoomPasswordSender {
public:
    std::vector<std::pair<std::string, LONG>> sent;
    LONG SetRoomPassword(const char* text, LONG length, LONG roomId) override
    {
        // The text is built from the given length and not up to a terminator, so a zero byte
        // inside the password bytes would be kept.
        sent.emplace_back(std::string(text, static_cast<size_t>(length)), roomId);
        return 1;
    }
};

// The first dialog is confirmed untouched and sends nothing; the second goes through the empty and
// mismatch refusals before one password is sent.
TEST_F(RoomDialogTest, SettingAPassword)
{
    PasswordQuillet quillet;
    // With a password already set, both fields open with a placeholder of six stars, which must
    // not be taken for a typed password.
    g_GlobalData.RoomHasPassword = 1;
    // Untouched placeholder: nothing is sent.
    {
        CDialogSetPwd dialog;
        dialog.SetRoom(10001, &quillet);
        uitest::NextModal<CDialogSetPwd> next([&](CDialogSetPwd& d) {
            EXPECT_EQ(Text(d.GetDlgItem(IDC_SET_PWD_PASSWORD)).str(), u"******");
            EXPECT_EQ(Text(d.GetDlgItem(IDC_SET_PWD_CONFIRM)).str(), u"******");
            uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(quillet.sent.empty());
    }
    CDialogSetPwd dialog;
    dialog.SetRoom(10001, &quillet);
    uitest::NextModal<CDialogSetPwd> next([&](CDialogSetPwd& d) {
        CWnd* password = d.GetDlgItem(IDC_SET_PWD_PASSWORD);
        CWnd* confirm = d.GetDlgItem(IDC_SET_PWD_CONFIRM);
        // The first click into one field clears the placeholder from both.
        uitest::Click(confirm, CPoint(5, 5));
        EXPECT_EQ(Text(password).str(), u"");
        EXPECT_EQ(Text(confirm).str(), u"");
        confirm->SetWindowText(u"kept");
        uitest::Click(confirm, CPoint(5, 5)); // later clicks change nothing
        EXPECT_EQ(Text(confirm).str(), u"kept");
        confirm->SetWindowText(u"");
        // Both fields are empty now. OK reports that and leaves the dialog open, so the next
        // attempt can follow in the same callback.
        uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
        EXPECT_EQ(boxes.back(), kEmptyPasswordText);
        password->SetWindowText(u"abc");
        confirm->SetWindowText(u"abd");
        uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
        EXPECT_EQ(boxes.back(), kPasswordMismatchText);
        EXPECT_TRUE(quillet.sent.empty());
        confirm->SetWindowText(u"abc");
        uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(quillet.sent.size(), 1u);
    // The sender gets the result of RoomPasswordBytes, and the typed text must not appear in it.
    EXPECT_EQ(quillet.sent[0].first, RoomPasswordBytes(u"abc"));
    EXPECT_EQ(quillet.sent[0].first.find("abc"), std::string::npos);
    EXPECT_EQ(quillet.sent[0].second, 10001);
    EXPECT_EQ(g_GlobalData.RoomHasPassword, 1);
    // The flag is global, so it is cleared for the tests that follow.
    g_GlobalData.RoomHasPassword = 0;
}

class TransferRoom : public IRoomTransferHost {
public:
    std::vector<std::pair<LONG, LONG>> transfers;
    LONG GetRoomId() const override { return 10001; }
    void TransferUsers(LONG source, LONG target) override { transfers.emplace_back(source, target); }
};

TEST_F(RoomDialogTest, TransferMovesToTheTypedRoomOnly)
{
    TransferRoom room;
    // Two rounds share one room: an empty field, then a room number. Both close with IDOK, but
    // only the second may add a transfer.
    for (const char16_t* typed : {u"", u"10002"}) {
        CDialogTransfer dialog;
        dialog.SetRoomWindow(&room);
        uitest::NextModal<CDialogTransfer> next([&](CDialogTransfer& d) {
            CWnd* edit = d.GetDlgItem(IDC_TRANSFER_ROOM);
            edit->SetFocus();
            // A typed letter is refused by the edit field. The text is then set directly, without
            // going through key input.
            uitest::Key(edit, 'A', u'a'); // digits only
            EXPECT_EQ(Text(edit).str(), u"");
            edit->SetWindowText(typed);
            uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    // A single pair, from the host's own room 10001 to the typed 10002, shows that the empty round
    // moved nobody.
    EXPECT_EQ(room.transfers, (std::vector<std::pair<LONG, LONG>>{{10001, 10002}}));
}

// Keeps what the kick box posts; a system close does not close it.
class MainWindow : public uitest::RecordingWnd {
public:
    std::vector<UINT> ends;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // These messages are recorded and swallowed. Passing WM_SYSCOMMAND on could close the
        // window that the later rounds still need.
        if (message == WM_CLOSE_ROOM_TO_HALL || message == WM_SYSCOMMAND || message == WM_REINIT_HALL ||
            message == WM_COMMAND) {
            ends.push_back(message);
            return 0;
        }
        return uitest::RecordingWnd::WindowProc(message, wParam, lParam);
    }
};

// Checks which messages reach the main window, and in which order, for each action and way of
// closing.
TEST_F(RoomDialogTest, KickBoxEndsTheSessionThroughTheMainWindow)
{
    CWinApp app;
    MainWindow main;
    app.m_pMainWnd = &main;
    struct Case {
        int action;
        bool byOk;
        std::vector<UINT> messages;
    };
    // OK puts WM_CLOSE_ROOM_TO_HALL in front; closing by the system menu leaves it out. The action
    // picks the last message: WM_REINIT_HALL for going back to the hall, WM_COMMAND for quitting.
    const Case cases[] = {
        {kKickBoxBackToHall, true, {WM_CLOSE_ROOM_TO_HALL, WM_SYSCOMMAND, WM_REINIT_HALL}},
        {kKickBoxQuit, true, {WM_CLOSE_ROOM_TO_HALL, WM_SYSCOMMAND, WM_COMMAND}},
        {kKickBoxQuit, false, {WM_SYSCOMMAND, WM_COMMAND}},
    };
    for (const Case& c : cases) {
        main.ends.clear();
        CDialogKickBox box(&main);
        box.SetMessage(u"该账号在其它地方登陆", 0);
        box.SetAction(c.action);
        uitest::NextModal<CDialogKickBox> next([&](CDialogKickBox& d) {
            CRect inner;
            d.GetClientRect(&inner);
            EXPECT_GE(inner.Height(), 2 * kKickBoxMinTextHeight);
            if (c.byOk)
                uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
            else
                d.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        // The result is IDOK for a system close too, so callers cannot tell the two ways apart by
        // it.
        EXPECT_EQ(box.DoModal(), IDOK);
        // Messages may still be queued when DoModal returns, so the loop pumps until enough have
        // arrived. The exact comparison follows.
        EXPECT_TRUE(uitest::PumpUntil([&] { return main.ends.size() >= c.messages.size(); }));
        EXPECT_EQ(main.ends, c.messages) << c.action << c.byOk;
    }
    // The window is a local that is destroyed before app, so the pointer to it is cleared first.
    app.m_pMainWnd = nullptr;
}

} // namespace
