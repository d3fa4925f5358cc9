/*
 * Checks the two modal editors of a room, the timed notice and the greeting, by running each with
 * DoModal and acting on it from a callback. The notice test follows three parts into the one text
 * sent as room data, including its cleaning, its cut and the question asked when it is too long.
 * The greeting test follows text and font into the global settings, where they are kept by room
 * id. A callback must be in place before DoModal and must see to it that the dialog ends.
 */
#include "child_window.h"
#include "dialog_room_msg.h"
#include "dialog_set_greetings.h"
#include "horn_dialog_fixture.h"
#include "next_modal.h"
#include "ui_testing.h"

namespace {

std::string Utf16Bytes(const std::u16string& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

CString Text(CWnd* window)
{
    CString text;
    window->GetWindowText(text);
    return text;
}

using NoticeEditor = HornDialogTest;

// Each case fills the editor, presses OK and compares the question asked, the bytes sent and the
// dialog's result.
TEST_F(NoticeEditor, SendsTheTimedNoticeAsRoomData)
{
    struct Case {
        std::u16string first, second, link;
        bool answerYes;
        std::u16string sent; // empty: nothing sent
        std::u16string box;
    };
    const std::u16string a300(300, u'a'), c100(100, u'c');
    // The parts are joined by two line breaks each, so three empty ones still send four. Angle
    // brackets and quotes become spaces. With 300 a's, "bbb" and a link of 100, the first text is
    // cut to 250, the second drops out and the link stays whole: 250 + 4 + 100 = 354 characters.
    const Case cases[] = {
        {u"", u"", u"", true, u"\n\n\n\n", u""},
        {u"<b>充值</b>", u"送\"礼\"", u"http://x/a.jpg", true, u" b 充值 /b \n\n送 礼 \n\nhttp://x/a.jpg", u""},
        {a300, u"bbb", c100, true, std::u16string(250, u'a') + u"\n\n\n\n" + c100,
         u"消息总长度超过350，继续发送可能会使消息显示不全"},
        {a300, u"bbb", c100, false, u"", u"消息总长度超过350，继续发送可能会使消息显示不全"},
    };
    for (const Case& c : cases) {
        room.roomData.clear();
        room.boxes.clear();
        room.answerYes = c.answerYes;
        CDialogRoomMsg dialog(&room.window);
        dialog.SetRoomWindow(&room);
        dialog.SetTimedNoticePart2(c.first);
        dialog.SetTimedNoticePart3(c.second);
        dialog.SetTimedNoticePart1(c.link);
        INT_PTR result = 0;
        uitest::NextModal<CDialogRoomMsg> next([&](CDialogRoomMsg& d) {
            EXPECT_EQ(Text(&ChildWindow<CChatRichEdit>(d, IDC_ROOM_MSG_TEXT1)).str(), c.first);
            EXPECT_EQ(Text(d.GetDlgItem(IDC_ROOM_MSG_LINK)).str(), c.link);
            d.SendMessage(WM_COMMAND, IDOK, 0);
            // After a refusal the editor stays open and has to be ended here, or DoModal would not
            // return. After a send it is already closed, and ending it again could spoil the IDOK
            // result.
            if (d.GetSafeHwnd() && d.IsWindowVisible())
                d.EndDialog(IDCANCEL);
        });
        result = dialog.DoModal();
        EXPECT_TRUE(next.Ran());
        EXPECT_EQ(room.boxes, c.box.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.box});
        if (c.sent.empty()) {
            EXPECT_TRUE(room.roomData.empty());
            EXPECT_EQ(result, IDCANCEL);
        } else {
            ASSERT_EQ(room.roomData.size(), 1u);
            EXPECT_EQ(room.roomData[0].second, 4);
            // The text goes out as bare UTF-16 bytes with no header; the type 4 is passed beside
            // it.
            EXPECT_EQ(room.roomData[0].first, Utf16Bytes(c.sent));
            EXPECT_EQ(result, IDOK);
        }
    }
}

// Saves a greeting with a font for one room, then opens a second editor and cancels it.
TEST_F(NoticeEditor, GreetingKeepsItsFontPerRoom)
{
    // The greetings are global, so they are emptied before and after; otherwise the check for an
    // empty edit would depend on what ran earlier.
    g_GlobalData.Greetings.clear();
    GetHornPickers().chooseFont = [](CWnd*, LOGFONTW& font, COLORREF& colour) {
        font.lfHeight = 40;
        font.lfWeight = 700;
        colour = 0x00AA00;
        return true;
    };
    CDialogSetGreetings dialog(&room);
    uitest::NextModal<CDialogSetGreetings> next([&](CDialogSetGreetings& d) {
        EXPECT_EQ(Text(&d.Edit()).str(), u""); // no greeting yet
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GREETING_FONT, BN_CLICKED), 0);
        // The picker returned 40, and the dialog holds the height at 32 as soon as it is chosen,
        // before anything is saved.
        EXPECT_EQ(d.GetFormat().font.lfHeight, 32);
        d.Edit().SetWindowText(u"欢迎光临");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GREETING_SAVE, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // 10001 is the recording room's id, which the editor must have used as the key.
    EXPECT_EQ(g_GlobalData.GetGreetingText(10001).str(), u"欢迎光临");
    TextFormat stored{};
    g_GlobalData.GetGreetingFormat(stored, 10001);
    EXPECT_EQ(stored.font.lfHeight, 32);
    EXPECT_EQ(stored.color, 0x00AA00u);

    // A negative height is held at -32; cancel stores nothing.
    GetHornPickers().chooseFont = [](CWnd*, LOGFONTW& font, COLORREF&) {
        font.lfHeight = -40;
        return true;
    };
    CDialogSetGreetings second(&room);
    uitest::NextModal<CDialogSetGreetings> again([&](CDialogSetGreetings& d) {
        EXPECT_EQ(Text(&d.Edit()).str(), u"欢迎光临");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GREETING_FONT, BN_CLICKED), 0);
        EXPECT_EQ(d.GetFormat().font.lfHeight, -32);
        d.EndDialog(IDCANCEL);
    });
    second.DoModal();
    g_GlobalData.GetGreetingFormat(stored, 10001);
    // The cancelled editor held -32, so finding 32 shows that the saved greeting was left alone.
    EXPECT_EQ(stored.font.lfHeight, 32);
    g_GlobalData.Greetings.clear();
}

} // namespace
