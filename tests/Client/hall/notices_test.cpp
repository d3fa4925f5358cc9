// The two notice popups: the mic notice's "do not ask again" choice, the
// money notice's threshold and switch, written only when they changed.
#include "dialog_notice.h"
#include "dialog_notice_money.h"
#include "global_data.h"
#include "next_modal.h"
#include "test_skin.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The dialogs work on the process-wide g_GlobalData, so the three notice settings are copied
// before each test and put back afterwards. gtest runs TearDown even when an ASSERT has ended a
// test body early, so one failing test does not change the settings the next one starts with.
class NoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_SkinManager.CreateFonts();
        std::filesystem::create_directories(m_skin.folder().path() + "Config"); // made at start-up
        m_savedMike = g_GlobalData.MikeDownNoticeAble;
        m_savedAble = g_GlobalData.MoneyNoticeAble;
        m_savedNum = g_GlobalData.MoneyNoticeNum;
    }
    void TearDown() override
    {
        g_GlobalData.MikeDownNoticeAble = m_savedMike;
        g_GlobalData.MoneyNoticeAble = m_savedAble;
        g_GlobalData.MoneyNoticeNum = m_savedNum;
    }
    // Looks only at whether the file exists, not at what is in it. It can therefore prove "nothing
    // written" only up to the first save within a test.
    bool SettingsWritten() const { return FileExists(m_skin.folder().wide() + u"Config/Config.ini"); }

    TestSkin m_skin;
    int m_savedMike = 0, m_savedAble = 0, m_savedNum = 0;
};

void Click(CWnd* control) { uitest::Click(control, CPoint(5, 8)); }

} // namespace

TEST_F(NoticeTest, MicNoticeChoiceNotToBeAskedAgain)
{
    // The check box shows the opposite of the stored flag. In the third row the flag is 0, so the
    // box opens checked, the click clears it and OK stores 1.
    struct Case {
        int noticeOn;
        bool clickCheck;
        int button;
        int noticeAfter;
    };
    const Case cases[] = {
        {1, false, IDOK, 1},    // left unchecked: still asked
        {1, true, IDOK, 0},     // "下次不再提醒" checked: off for the rest of the run
        {0, true, IDOK, 1},     // cleared again: on
        {1, true, IDCANCEL, 1}, // cancel changes nothing
    };
    for (const Case& c : cases) {
        g_GlobalData.MikeDownNoticeAble = c.noticeOn;
        CDialogNotice notice;
        notice.SetTexts(u"确定要将", u"小明", u"抱下麦吗？");
        // The handler has to be in place before DoModal, which does not return until the dialog
        // closes. Its last click, on OK or Cancel, is what ends the dialog, and Ran() then proves
        // that the checks inside were really executed.
        uitest::NextModal<CDialogNotice> next([&](CDialogNotice& dialog) {
            CWnd* box = &dialog;
            EXPECT_EQ(box->IsDlgButtonChecked(IDC_NOTICE_CHECK), c.noticeOn ? BST_UNCHECKED : BST_CHECKED);
            if (c.clickCheck)
                Click(box->GetDlgItem(IDC_NOTICE_CHECK));
            Click(box->GetDlgItem(c.button));
        });
        EXPECT_EQ(notice.DoModal(), c.button);
        EXPECT_TRUE(next.Ran());
        EXPECT_EQ(g_GlobalData.MikeDownNoticeAble, c.noticeAfter) << c.noticeOn << c.clickCheck << c.button;
    }
    EXPECT_FALSE(SettingsWritten()) << "saved with the other settings at exit";
}

TEST_F(NoticeTest, MoneyNoticeWritesOnlyWhatChanged)
{
    g_GlobalData.MoneyNoticeNum = 1000000;
    g_GlobalData.MoneyNoticeAble = 1;
    {
        // This confirmation without edits has to come before the block that edits: once Config.ini
        // exists, SettingsWritten can no longer show that an unchanged notice wrote nothing.
        CDialogNoticeMoney notice;
        notice.SetTexts(u"本次送礼总额", u"2000000", u"点券，确定送出吗？");
        uitest::NextModal<CDialogNoticeMoney> next([&](CDialogNoticeMoney& dialog) {
            CWnd* box = &dialog;
            CString amount;
            box->GetDlgItemText(IDC_MONEY_AMOUNT, amount);
            EXPECT_EQ(amount, u"1000000");
            EXPECT_EQ(box->IsDlgButtonChecked(IDC_MONEY_CHECK), BST_CHECKED);
            EXPECT_TRUE(box->GetDlgItem(IDC_MONEY_AMOUNT)->IsWindowEnabled());
            Click(box->GetDlgItem(IDOK));
        });
        EXPECT_EQ(notice.DoModal(), IDOK);
        EXPECT_TRUE(next.Ran());
        EXPECT_FALSE(SettingsWritten()) << "unchanged: nothing written";
    }
    {
        CDialogNoticeMoney notice;
        uitest::NextModal<CDialogNoticeMoney> next([&](CDialogNoticeMoney& dialog) {
            CWnd* box = &dialog;
            CWnd* amount = box->GetDlgItem(IDC_MONEY_AMOUNT);
            amount->SetWindowText(u"5000");
            amount->SetFocus();
            // SetWindowText put the digits in directly, while this key goes through the control's
            // input handling. The text staying at 5000 shows that a typed letter is dropped.
            uitest::Key(amount, 'A', u'a'); // digits only
            CString text;
            amount->GetWindowText(text);
            EXPECT_EQ(text, u"5000");
            Click(box->GetDlgItem(IDC_MONEY_CHECK));
            EXPECT_FALSE(amount->IsWindowEnabled()) << "the switch off disables the amount";
            Click(box->GetDlgItem(IDOK));
        });
        EXPECT_EQ(notice.DoModal(), IDOK);
        EXPECT_TRUE(next.Ran());
    }
    EXPECT_EQ(g_GlobalData.MoneyNoticeNum, 5000);
    EXPECT_EQ(g_GlobalData.MoneyNoticeAble, 0);
    ASSERT_TRUE(SettingsWritten());
    // The fallback values, 0 here and 1 in the next check, differ from the expected 5000 and 0, so
    // a key missing from the file fails the test instead of passing by default.
    EXPECT_EQ(CSettingsFiles::GetIniInt(CSettingsFiles::kMainFile, u"SETTING", u"MoneyNoticeNum", 0), 5000);
    EXPECT_EQ(CSettingsFiles::GetIniInt(CSettingsFiles::kMainFile, u"SETTING", u"MoneyNoticeAble", 1), 0);
}
