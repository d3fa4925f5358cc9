// Shows a skinned popup and a skinned resizable window, the way the client's
// windows are built: templates written in code, owner-drawn skin buttons.
#include "cbutton.h"
#include "clistctrl.h"
#include "ctl_color.h"
#include "cstatic.h"
#include "cwinapp.h"
#include "dialog_popup.h"
#include "dialog_template.h"
#include "memory_dc.h"
#include "paths.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "textconv.h"
#include "toolkit_popup.h"
#include "ui_testing.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int IDD_NOTICE = 9100, IDD_ROOM = 9101;
constexpr int IDC_TEXT = 1178, IDC_LIST = 1200, IDC_HINT = 1201, IDC_SEND = 1202, IDC_EDIT = 1203;

// These registrations are built during static initialisation, before main creates the dialogs by
// their ids.
const DialogTemplateRegistration kNotice({IDD_NOTICE, 380, 170, WS_POPUP, u"系统提示",
                                          {{WC_STATIC, IDC_TEXT, u"确定要离开当前房间并返回大厅吗？\n离开后可以在“最近访问”中再次进入。", 64, 52, 300, 48},
                                           {WC_BUTTON, IDOK, u"确定", 200, 136, 76, 24, WS_VISIBLE | BS_OWNERDRAW},
                                           {WC_BUTTON, IDCANCEL, u"取消", 288, 136, 76, 24, WS_VISIBLE | BS_OWNERDRAW}}});

const DialogTemplateRegistration kRoom({IDD_ROOM, 640, 420, WS_POPUP, u"",
                                        {{WC_LISTVIEW, IDC_LIST, u"", 12, 40, 300, 330, WS_VISIBLE | LVS_REPORT},
                                         {WC_STATIC, IDC_HINT, u"欢迎来到音乐之声房间！请文明聊天。", 326, 40, 300, 40},
                                         {WC_EDIT, IDC_EDIT, u"大家好", 326, 346, 220, 24, WS_VISIBLE | WS_BORDER},
                                         {WC_BUTTON, IDC_SEND, u"发送", 554, 346, 72, 24, WS_VISIBLE | BS_OWNERDRAW}}});

// A push button drawn from the skin's dialog-button picture.
class SkinButton : public CButton {
public:
    // Draws the whole button off screen and copies it in one step, so no half-drawn state shows.
    // Both bitmaps start at 0,0; only the last copy uses the item's own position.
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        CDC* dc = CDC::FromHandle(item->hDC);
        CRect r(item->rcItem);
        // Disabled wins over pressed. The result picks one of the picture's four states; state 1
        // isn't used here.
        int state = (item->itemState & ODS_DISABLED) ? 3 : (item->itemState & ODS_SELECTED) ? 2 : 0;
        // The face with its rounded corners (the key colour) over the body colour.
        CMemoryDC face, mem;
        face.Create(dc, r.Width(), r.Height(), FALSE);
        DrawThreePartH(&face, 0, 0, r.Width(), r.Height(), g_SkinManager.Bitmap(SkinImage::DlgButton), 4, state, nullptr);
        mem.Create(dc, r.Width(), r.Height(), FALSE);
        mem.FillSolidRect(0, 0, r.Width(), r.Height(), g_SkinManager.DialogColor);
        TransparentBlit(mem, 0, 0, r.Width(), r.Height(), face, 0, 0, r.Width(), r.Height(), kSkinKey);
        CString text;
        GetWindowText(text);
        mem.SetBkMode(TRANSPARENT);
        mem.SetTextColor(g_SkinManager.ItemTextColor);
        CFont* old = mem.SelectObject(&g_SkinManager.NormalFont);
        // The text rectangle starts one pixel lower while the button is pressed, so the caption
        // seems to give way with the face.
        CRect t(0, state == 2 ? 1 : 0, r.Width(), r.Height());
        mem.DrawText(text, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The font belongs to the skin manager and must be out of the DC before mem is destroyed.
        mem.SelectObject(old);
        dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &mem, 0, 0, SRCCOPY);
    }
};

class NoticeDialog : public CDialogPopup {
public:
    NoticeDialog() : CDialogPopup(IDD_NOTICE) { SetTitleText(u"系统提示"); }
    SkinButton m_ok, m_cancel;

protected:
    // Ties the buttons created from the template to the SkinButton members, so that their
    // owner-draw requests reach SkinButton::DrawItem. Without it the BS_OWNERDRAW buttons would
    // stay unpainted.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDOK, m_ok);
        DDX_Control(dx, IDCANCEL, m_cancel);
    }
    BOOL OnInitDialog() override
    {
        CDialogPopup::OnInitDialog();
        SetCloseTipText(u"关闭");
        GetDlgItem(IDC_TEXT)->SetFont(&g_SkinManager.NormalFont);
        m_icons = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"dlg_msg_icon.bmp", kSkinKey);
        return TRUE;
    }
    // The base paints first, otherwise its background would cover the icon. The icon is placed
    // from the client area the base reports, 14 pixels in and 22 down.
    void OnPaintBackground(CDC* dc) override
    {
        CDialogPopup::OnPaintBackground(dc);
        RECT body;
        GetClientArea(&body);
        DrawTransparentCell(dc, body.left + 14, body.top + 22, 0, 0, m_icons, 3, 0, nullptr, kSkinKey);
    }
    HBITMAP m_icons = nullptr;
};

class RoomDialog : public CDialogBase {
public:
    RoomDialog() : CDialogBase(IDD_ROOM)
    {
        SetResizableStyle(TRUE);
        SetMinTrackSize(560, 360);
        SetTitleText(u"音乐之声 (10086)");
        // The colour is copied here, so the theme has to be set before a RoomDialog is
        // constructed, as main does.
        m_crBackground = g_SkinManager.PanelColor;
    }
    CListCtrl m_list;
    SkinButton m_send;

protected:
    // Runs for each child about to paint: the hint text takes the static colours, the edit and the
    // list box type those of the popup set.
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor)
    {
        return StaticCtlColorBrush(dc, window, ctlColor);
    }
    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_LIST, m_list);
        DDX_Control(dx, IDC_SEND, m_send);
    }
    BOOL OnInitDialog() override
    {
        // The base call comes first, because m_list must be attached to its control before columns
        // and rows are added.
        CDialogBase::OnInitDialog();
        SetCloseTipText(u"关闭");
        SetMaximizeTipText(u"最大化");
        SetRestoreTipText(u"还原");
        SetMinimizeTipText(u"最小化");
        m_list.InsertColumn(0, u"昵称", LVCFMT_LEFT, 150);
        m_list.InsertColumn(1, u"等级", LVCFMT_CENTER, 70);
        m_list.InsertColumn(2, u"状态", LVCFMT_LEFT, 70);
        const char16_t* rows[][3] = {{u"星光主播", u"30", u"麦上"},   {u"小明同学", u"12", u"在线"},
                                     {u"夜空中最亮的星", u"8", u"在线"}, {u"Lily", u"5", u"离开"},
                                     {u"快乐的小鱼", u"3", u"在线"},     {u"游客 61234", u"0", u"在线"}};
        for (int i = 0; i < 6; ++i) {
            // InsertItem makes the row with its first column; the other columns can only be set
            // once the row exists.
            m_list.InsertItem(i, rows[i][0]);
            m_list.SetItemText(i, 1, rows[i][1]);
            m_list.SetItemText(i, 2, rows[i][2]);
        }
        m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        for (int id : {IDC_HINT, IDC_EDIT, IDC_LIST})
            GetDlgItem(id)->SetFont(&g_SkinManager.NormalFont);
        return TRUE;
    }
    // Paints the chat area as plain background, with no control behind it. At 640 x 420 the box
    // runs from 326,88 to 626,336, which leaves 10 pixels above the edit at y 346. Its margins
    // must stay in step with OnFrameResized.
    void OnPaintBackground(CDC* dc) override
    {
        CRect rc;
        GetClientRect(&rc);
        CRect chat(326, 88, rc.right - 14, rc.bottom - 84);
        dc->FillSolidRect(&chat, RGB(255, 255, 255));
        dc->Draw3dRect(&chat, g_SkinManager.PaleLineColor, g_SkinManager.PaleLineColor);
        dc->SetBkMode(TRANSPARENT);
        CFont* old = dc->SelectObject(&g_SkinManager.NormalFont);
        const char16_t* lines[] = {u"[21:02] 星光主播：欢迎新朋友！", u"[21:03] 小明同学：主播唱得真好听", u"[21:03] 系统：Lily 送出 玫瑰 x 9"};
        const COLORREF colors[] = {g_SkinManager.BlueTextColor, g_SkinManager.DarkGreyTextColor, g_SkinManager.RedTextColor};
        for (int i = 0; i < 3; ++i) {
            dc->SetTextColor(colors[i]);
            // Lines are 20 pixels apart: in a box with top 88 they start at y 96, 116 and 136.
            dc->TextOut(chat.left + 8, chat.top + 8 + i * 20, lines[i]);
        }
        dc->SelectObject(old);
    }
    // Lays the controls out again from the client size. The list keeps its width and takes the
    // height, the edit takes the width, and the send button stays at the right edge. At 640 x 420
    // the list is 330 high, the edit 214 wide and the button at 554,346.
    void OnFrameResized() override
    {
        // A resize can arrive before the controls are attached; then there is nothing to move yet.
        if (!m_list.m_hWnd)
            return;
        CRect rc;
        GetClientRect(&rc);
        m_list.MoveWindow(12, 40, 300, rc.Height() - 90);
        GetDlgItem(IDC_EDIT)->MoveWindow(326, rc.bottom - 74, rc.Width() - 326 - 100, 24);
        m_send.MoveWindow(rc.right - 86, rc.bottom - 74, 72, 24);
        // The chat box is painted from the client size, so moving the controls alone would leave
        // the old box on screen.
        Invalidate(FALSE);
    }
};

BEGIN_MESSAGE_MAP(RoomDialog, CDialogBase)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

} // namespace

// Sets up fonts, icons and theme, then opens the three windows. Without --shot it runs until the
// message loop ends; with it, it saves pictures into the given folder and exits with 0 or 1.
int main(int argc, char** argv)
{
    InitWindowLayer(argc, argv);
    std::string shots;
    COLORREF theme = CLR_INVALID;
    // Stopping at the last but one argument means an option without a value is ignored instead of
    // reading past the end.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--shot"))
            shots = argv[i + 1];
        if (!std::strcmp(argv[i], "--theme")) {
            // The value is read as RRGGBB: FF8000 gives red 255, green 128, blue 0. RGB then puts
            // red in the low byte, as a COLORREF needs.
            unsigned v = std::stoul(argv[i + 1], nullptr, 16);
            theme = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        }
    }
    // The program folder is the build's bin folder, next to tools/.
    SetAppPathOverride(GetAppPath() + u"../bin/");
    // Must come before the dialogs, which use the fonts and skin colours in their constructors and
    // OnInitDialog.
    g_SkinManager.CreateFonts();
    g_SkinManager.LoadFrameIcons();
    if (theme == CLR_INVALID)
        g_SkinManager.SetDefaultTheme();
    else
        g_SkinManager.SetThemeColor(theme);

    RoomDialog room;
    room.Create(IDD_ROOM);
    room.MoveWindow(40, 40, 640, 420);
    room.ShowWindow(SW_SHOW);
    // Declared after its parent room, so it is destroyed before it.
    NoticeDialog notice;
    notice.Create(IDD_NOTICE, &room);
    notice.MoveWindow(760, 120, 380, 170);
    notice.ShowWindow(SW_SHOW);
    CDialogPopup* toolkit = ShowToolkitPopup(&room, 700, 320);

    if (shots.empty())
        return RunMessageLoop();
    // The windows paint only while messages are handled, so the grabs need this run of the queue
    // first.
    uitest::PumpFor(800);
    bool ok = uitest::SaveScreenGrab(&room, shots + "/resizable.png") && uitest::SaveScreenGrab(&notice, shots + "/popup.png");
    // The grab stands left of && so that it is tried even when an earlier one failed. The widget
    // picture below doesn't count towards the exit code.
    ok = uitest::SaveScreenGrab(toolkit, shots + "/toolkit_controls.png") && ok;
    uitest::SaveScreenshot(&room, shots + "/resizable-widget.png");
    std::printf("%s\n", ok ? "saved" : "screen grab failed");
    return ok ? 0 : 1;
}
