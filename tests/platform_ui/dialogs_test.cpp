// Dialogs from templates: control ids, modal end codes, keys, menus.
#include "cbutton.h"
#include "cdialog.h"
#include "cmenu.h"
#include "cstatic.h"
#include "dialog_template.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

constexpr int kTemplate = 9001;
constexpr int IDC_LABEL = 1001, IDC_GO = 1002;
constexpr UINT WM_FINISH = WM_USER + 50;

// Registered during static initialization, so the id is known before a test makes a dialog from
// it. The order of the controls is also their order as child windows, which the first test walks.
const DialogTemplateRegistration kLayout({kTemplate, 200, 100, WS_POPUP, u"测试",
                                          {{WC_STATIC, IDC_LABEL, u"系统提示", 10, 10, 100, 20},
                                           {WC_BUTTON, IDC_GO, u"确定", 10, 40, 60, 24, WS_VISIBLE | WS_TABSTOP},
                                           {WC_BUTTON, IDCANCEL, u"取消", 80, 40, 60, 24}}});

class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(kTemplate) {}
    CButton m_go;
    int clicks = 0;
    // Runs inside DoModal or Create, when the controls exist, so a test can check or drive the
    // dialog from within.
    std::function<void(TestDialog&)> onInit;

protected:
    // Ties m_go to the control made from the template, so messages for it reach the member.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_GO, m_go); }
    BOOL OnInitDialog() override
    {
        // The base class runs the data exchange, so it comes first: onInit already uses m_go.
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    void OnGo()
    {
        ++clicks;
        // A code that no standard button has, so a result of 77 can only come from this handler.
        EndDialog(77);
    }
    LRESULT OnFinish(WPARAM wp, LPARAM) { EndDialog(static_cast<int>(wp)); return 0; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_BN_CLICKED(IDC_GO, OnGo)
    ON_MESSAGE(WM_FINISH, OnFinish)
END_MESSAGE_MAP()

} // namespace

TEST(Dialogs, ModalDialogBuildsItsTemplateAndEndsWithTheCode)
{
    TestDialog d;
    d.onInit = [](TestDialog& self) {
        CString text;
        self.GetDlgItemText(IDC_LABEL, text);
        EXPECT_EQ(text, u"系统提示");
        EXPECT_EQ(self.m_go.GetDlgCtrlID(), IDC_GO);
        EXPECT_EQ(self.GetDlgItem(IDC_GO), &self.m_go); // the member owns the control now
        CWnd* first = self.GetWindow(GW_CHILD);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetDlgCtrlID(), IDC_LABEL);
        EXPECT_EQ(first->GetNextWindow(GW_HWNDNEXT)->GetDlgCtrlID(), IDC_GO);
        // Posted, not sent: the dialog finishes its initialization first, and the modal loop then
        // handles the message and ends with 5.
        self.PostMessage(WM_FINISH, 5);
    };
    EXPECT_EQ(d.DoModal(), 5);
    // Once DoModal returns, the window and the control are destroyed, and both objects have let go
    // of their handles.
    EXPECT_EQ(d.m_hWnd, nullptr);
    EXPECT_EQ(d.m_go.m_hWnd, nullptr);
}

TEST(Dialogs, ClickingAButtonRunsItsHandler)
{
    TestDialog d;
    d.onInit = [](TestDialog& self) {
        // The template is not visible and initialization is still running, so the dialog is shown
        // by hand before the click. EndDialog is thus called before OnInitDialog returns, and
        // DoModal must still give 77.
        self.ShowWindow(SW_SHOW);
        uitest::Pump();
        uitest::Click(&self.m_go, CPoint(5, 5));
    };
    EXPECT_EQ(d.DoModal(), 77);
    EXPECT_EQ(d.clicks, 1);
}

TEST(Dialogs, EscapeCancelsAndEnterConfirmsAPlainDialog)
{
    TestDialog esc;
    // The dialog has no handler for the key; the default handling turns it into IDCANCEL.
    esc.onInit = [](TestDialog& self) { uitest::Key(&self, VK_ESCAPE); };
    EXPECT_EQ(esc.DoModal(), IDCANCEL);

    TestDialog enter;
    enter.onInit = [](TestDialog& self) {
        // With the focus on the label, Enter does not press a button. The template has no control
        // with the id IDOK, and the dialog must still end with it.
        self.GetDlgItem(IDC_LABEL)->SetFocus();
        uitest::Key(&self, VK_RETURN);
    };
    EXPECT_EQ(enter.DoModal(), IDOK);
}

TEST(Dialogs, ModelessDialogStaysUntilDestroyed)
{
    TestDialog d;
    ASSERT_TRUE(d.Create(kTemplate));
    EXPECT_FALSE(d.IsWindowVisible()); // the template has no WS_VISIBLE
    d.ShowWindow(SW_SHOW);
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_TRUE(d.DestroyWindow());
}

TEST(DialogTemplates, ADuplicateIdIsRefused)
{
    DialogTemplate other{kTemplate, 10, 10, WS_POPUP, u"另一个"};
    EXPECT_FALSE(RegisterDialogTemplate(&other));
    // Compared by address: the lookup must still give the template registered at start-up, not an
    // equal one.
    EXPECT_EQ(FindDialogTemplate(kTemplate), &kLayout.Template()) << "the first one stays";
    // In this style the child process starts the test program afresh instead of going on from a
    // fork, which matters once there are other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(DialogResource again(DialogTemplate{kTemplate, 10, 10}), "dialog template 9001 is defined twice");
}

TEST(DialogTemplates, ADialogBuildsFromItsOwnTemplate)
{
    // Static, so it is constructed once even if the test is repeated, and it outlives the dialog
    // that uses it.
    static const DialogResource own({9002, 120, 60, WS_POPUP, u"自己的", {{WC_STATIC, IDC_LABEL, u"甲", 4, 4, 40, 16}}});
    CDialog d(own);
    EXPECT_EQ(d.GetTemplate(), &own.Template());
    ASSERT_TRUE(d.Create(own.Id()));
    CString caption, label;
    d.GetWindowText(caption);
    d.GetDlgItemText(IDC_LABEL, label);
    EXPECT_EQ(caption, u"自己的");
    EXPECT_EQ(label, u"甲");
    CRect rc;
    d.GetClientRect(&rc);
    // The size in a template is that of the client area.
    EXPECT_EQ(rc.Size(), CSize(120, 60));
}

TEST(DialogTemplates, AChildTemplateWithAParentIsAPageInsideIt)
{
    static const DialogResource page({9003, 80, 40, WS_CHILD, u"", {{WC_STATIC, IDC_LABEL, u"乙", 4, 4, 40, 16}}});
    // Declared before the page, so the page inside it is destructed first.
    CDialog host(kTemplate);
    ASSERT_TRUE(host.Create(kTemplate));
    host.ShowWindow(SW_SHOW);
    CDialog inside(page);
    ASSERT_TRUE(inside.Create(page.Id(), &host));
    EXPECT_EQ(inside.GetParent(), &host);
    EXPECT_TRUE(inside.GetStyle() & WS_CHILD);
    inside.MoveWindow(30, 20, 80, 40);
    inside.ShowWindow(SW_SHOW);
    CRect at;
    inside.GetWindowRect(&at);
    // GetWindowRect gives screen coordinates; only in the host's client coordinates can the corner
    // be compared with the 30, 20 of the move.
    host.ScreenToClient(&at);
    EXPECT_EQ(at.TopLeft(), CPoint(30, 20)) << "placed in the parent's client area, not centred on the screen";
    EXPECT_TRUE(inside.IsWindowVisible());

    // The same WS_CHILD template again: the missing parent alone makes the difference.
    CDialog alone(page);
    ASSERT_TRUE(alone.Create(page.Id()));
    EXPECT_EQ(alone.GetParent(), nullptr) << "without a parent it stays a window of its own";
}

TEST(Menus, RunnerPicksAnItemAndGrayedItemsCannotBeChosen)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 10, u"打开");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 11, u"关闭");
    menu.AppendMenu(MF_STRING | MF_CHECKED, 12, u"置顶");
    std::vector<CString> seen;
    // Stands in for the user: it gets the menu and returns the id picked, or 0 for none. Walking
    // by position also meets the separator, which has no id to ask for.
    SetPopupMenuRunner([&](HMENU h, POINT) -> UINT {
        CMenu* m = CMenu::FromHandle(h);
        for (UINT i = 0; i < m->GetMenuItemCount(); ++i) {
            CString s;
            m->GetMenuString(i, s, MF_BYPOSITION);
            seen.push_back(s);
        }
        // Four entries were appended, the separator included; another count gives 0 and fails the
        // check below.
        return seen.size() == 4 ? 10 : 0;
    });
    // With TPM_RETURNCMD the chosen id is the return value.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 10);
    EXPECT_EQ(seen[2], u"关闭");
    EXPECT_EQ(menu.GetMenuState(11, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(12, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // The runner picks the grayed item, and TrackPopupMenu must turn that into 0, nothing chosen.
    SetPopupMenuRunner([](HMENU, POINT) -> UINT { return 11; });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
    SetPopupMenuRunner(nullptr);
}
