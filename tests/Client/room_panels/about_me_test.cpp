// The about-me switch of the chat windows: each completed click tells the
// chat window the state before it.
#include "about_me_wnd.h"
#include "chat_view_messages.h"
#include "panels_fixture.h"

namespace {

class AboutMeTest : public RoomPanelsTest {
protected:
    // Pumps first, because the notices are posted and lie in the queue until then. The list is not
    // emptied, so a second call returns the earlier values as well.
    std::vector<LPARAM> Posted()
    {
        uitest::Pump();
        std::vector<LPARAM> values;
        for (const auto& m : chat.Of(WM_CHAT_FILTER_CHANGED))
            values.push_back(m.lParam);
        return values;
    }
    uitest::RecordingWnd chat;
};

TEST_F(AboutMeTest, ClicksPostOneThenZero)
{
    CWndAboutMe aboutMe;
    ASSERT_TRUE(aboutMe.Create(&chat));
    EXPECT_EQ(aboutMe.GetChatView(), &chat);
    aboutMe.ShowWindow(SW_SHOW);
    CWnd* button = aboutMe.GetDlgItem(IDC_ABOUT_ME_BUTTON);
    ASSERT_NE(button, nullptr);
    CRect r;
    button->GetClientRect(&r);
    EXPECT_EQ(r.Width(), 87) << "the button fills the window";
    uitest::Click(button, CPoint(10, 10));
    EXPECT_EQ(Posted(), (std::vector<LPARAM>{1}));
    // The notice carried the state before the click, which is also 1; the button's drawn state is
    // a separate value that changes with the click.
    EXPECT_EQ(aboutMe.m_button.GetToggle(), 1) << "drawn toggled on";
    uitest::Click(button, CPoint(10, 10));
    EXPECT_EQ(Posted(), (std::vector<LPARAM>{1, 0}));
    EXPECT_EQ(aboutMe.m_button.GetToggle(), 0);
}

TEST_F(AboutMeTest, APressLeavingTheButtonPostsNothing)
{
    CWndAboutMe aboutMe;
    ASSERT_TRUE(aboutMe.Create(&chat));
    aboutMe.ShowWindow(SW_SHOW);
    CWnd* button = aboutMe.GetDlgItem(IDC_ABOUT_ME_BUTTON);
    uitest::MouseDown(button, CPoint(10, 10));
    // x = 200 lies outside the 87-pixel button, so the press is abandoned.
    uitest::MouseUp(button, CPoint(200, 10));
    EXPECT_TRUE(Posted().empty());
    // Still the starting state: 1 is the value that the first completed click would post.
    EXPECT_EQ(aboutMe.m_button.m_nToggleState, 1);
    uitest::MouseUp(button, CPoint(10, 10)); // a release without its press
    EXPECT_TRUE(Posted().empty());
}

} // namespace
