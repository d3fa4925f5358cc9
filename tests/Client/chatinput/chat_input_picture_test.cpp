// The chat input's picture for a look by eye: the emoticon picker open over
// the chat view of a room with coloured lines, taken under a display server
// (xvfb-run) into build/tests/output.
#include "../chat_view/recording_host.h"
#include "chat_input_window_fixture.h"
#include "chat_records.h"
#include "chat_view.h"
#include "chat_view_parts.h"
#include "dialog_auto_answer.h"
#include "dialog_color.h"
#include "dialog_quick_word.h"
#include "face_picker_wnd.h"
#include "next_modal.h"
#include "ui_testing.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr LONG kViewer = 20000001, kSinger = 30000001, kFriend = 30000002, kHost = 30000003;

// The face name is copied without its terminator and ended by the zeroed structure, so it may have
// at most 31 characters.
LOGFONTW Font(const char16_t* face, int height, int weight = 400)
{
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    std::memcpy(font.lfFaceName, face, std::char_traits<char16_t>::length(face) * sizeof(char16_t));
    return font;
}

class ChatInputPicture : public ChatInputWindowTest {
protected:
    void SetUp() override
    {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        // GTEST_SKIP returns from SetUp at once, so nothing below it runs and the test's body is
        // left out.
        if (!platform || std::string(platform) != "xcb")
            GTEST_SKIP() << "the picture is taken under a display server";
        // This has to come first: it sets the program folder and skin, and it saves the own user
        // before the lines below overwrite it, so that TearDown can put it back.
        ChatInputWindowTest::SetUp();
        g_GlobalData.LoadFaces();
        g_GlobalData.PresetAutoAnswers = SavedReplies();
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewer;
        g_GlobalData.OwnRoomUser = Member(kViewer, u"测试员", 0x200);
        g_GlobalData.PublishChatMsg = g_GlobalData.PrivateChatMsg = 1;
        std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    }
    // Serves as the condition for PumpUntil: a pane can be ready and still have steps under way,
    // so both are asked of both panes.
    bool PanesIdle()
    {
        return PublicPaneOf(view).IsReady() && PrivatePaneOf(view).IsReady() && !PublicPaneOf(view).HasStepsUnderWay() &&
               !PrivatePaneOf(view).HasStepsUnderWay();
    }
    void Say(LONG from, LONG to, WORD kind, const char16_t* text, const LOGFONTW& font, COLORREF colour)
    {
        TextFormat format{colour, font};
        ChatSendRecord sent;
        SetChatText(sent, kind, &format, text);
        // The receiver goes before the sender here, the reverse of the order in which Say takes
        // them.
        const QueuedChatRecord record = MakeQueuedChatRecord(sent, to, from);
        view.OnChatMessageIfOpen(&record);
    }

    // Declared before the view, the host is destroyed after it, so the pointer given to Create
    // outlives the view.
    RecordingHost host;
    CChatView view;
};

TEST_F(ChatInputPicture, PickerOverTheChatViewWithColouredLines)
{
    // The viewer's entry repeats the id, name and role that SetUp gave OwnRoomUser, so both
    // sources agree on who is looking.
    host.users = {Member(kViewer, u"测试员", 0x200), Member(kSinger, u"小百灵", 0x1000000),
                  Member(kFriend, u"大刘", 0x2), Member(kHost, u"小红", 0x8)};
    // The window starts at 700 by 700 and is cut to the view's size, so the view fills it in the
    // picture.
    host.window.MoveWindow(60, 60, 560, 560);
    ASSERT_TRUE(view.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 560), &host, 1237));
    view.SetOwnUser(1, u"测试员", kViewer);
    // Lines are sent only once both panes report ready; the same wait after the last line lets
    // their work end before the picture is taken.
    ASSERT_TRUE(uitest::PumpUntil([&] { return PanesIdle(); }, 30000));
    Say(kSinger, 0, 257, u"大家晚上好，今晚给大家唱几首老歌:0A01:0A15", Font(u"黑体", 14, 700), RGB(0xC0, 0x20, 0x60));
    Say(kFriend, 0, 257, u"来一首《月亮代表我的心》:0A10", Font(u"宋体", 12), RGB(0x20, 0x60, 0xC0));
    Say(kHost, 0, 257, u"欢迎新来的朋友，请文明聊天:0A20", Font(u"楷体", 13), RGB(0x10, 0x80, 0x30));
    Say(kViewer, 0, 257, u"主播好！:0A02:0B02", Font(u"宋体", 12), RGB(0xD0, 0x70, 0x00));
    Say(kFriend, kViewer, 256, u"等会儿一起送花吧:0B01", Font(u"宋体", 12), RGB(0x80, 0x20, 0xA0));
    ASSERT_TRUE(uitest::PumpUntil([&] { return PanesIdle(); }, 30000));

    // The picker opens above the tool bar, over the lower pane.
    CRect bar;
    // GetWindowRect gives screen coordinates, so the button rectangle built from it is in screen
    // coordinates too: 22 pixels wide, 12 in from the bar's left edge.
    view.ToolBar().GetWindowRect(&bar);
    auto picker = OpenFacePicker(&view, CRect(bar.left + 12, bar.top, bar.left + 34, bar.bottom));
    ASSERT_TRUE(picker);
    // Eleven faces fit in a row, so 24 take rows of 11, 11 and 2.
    EXPECT_EQ(picker->Layout().Rows(), 3) << "24 faces in the first category";
    // Column 3 spans x 90 to 120 and row 1 spans y 52 to 82, so the point (105, 67) is the cell's
    // centre. Its index is 1 * 11 + 3 = 14, as checked below.
    uitest::MouseMove(picker.get(), CPoint(3 * 30 + 15, 30 + 37)); // a face of the second row
    uitest::PumpFor(1200); // the pages and the animated preview paint
    ASSERT_NE(picker->GetSafeHwnd(), nullptr) << "the picker keeps the focus";
    EXPECT_EQ(picker->GetHoveredIndex(), 14);
    EXPECT_TRUE(uitest::SaveScreenGrab(&host.window, std::string(OSTREL_TEST_OUTPUT_DIR) + "chat_input.png"));
}

// The small dialogs as they open, each saved once the display shows it.
TEST_F(ChatInputPicture, SmallDialogs)
{
    // Runs while the dialog's modal loop is active, so EndDialog is what lets DoModal return. The
    // check is an EXPECT because an ASSERT would leave the lambda on a failed grab and the dialog
    // would stay open.
    auto save = [](CDialog& dialog, const char* name) {
        uitest::PumpFor(600);
        EXPECT_TRUE(uitest::SaveScreenGrab(&dialog, std::string(OSTREL_TEST_OUTPUT_DIR) + name));
        dialog.EndDialog(IDCANCEL);
    };
    g_GlobalData.AutoAnswerStatus = 2;
    // The hook has to exist before the dialog opens, because the call that opens it does not
    // return until the hook has closed it.
    uitest::NextModal<CDialogAutoAnswer> answer([&](CDialogAutoAnswer& d) { save(d, "chat_auto_answer.png"); });
    RunAutoAnswerDialog(nullptr);
    g_GlobalData.AutoAnswerStatus = 0;

    g_GlobalData.QuickWords = CUserSettings::BuiltInQuickWords();
    uitest::NextModal<CDialogQuickWord> words([&](CDialogQuickWord& d) {
        // Rows count from zero, so this selects the third quick word.
        d.List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        save(d, "chat_quick_words.png");
    });
    CDialogQuickWord quick;
    quick.DoModal();

    uitest::NextModal<CDialogColor> colour([&](CDialogColor& d) { save(d, "chat_colour.png"); });
    CDialogColor theme;
    theme.DoModal();
    // The checks inside the hooks count for nothing if a hook is never called, so this makes sure
    // that each of the three ran.
    EXPECT_TRUE(answer.Ran() && words.Ran() && colour.Ran());
}

} // namespace
