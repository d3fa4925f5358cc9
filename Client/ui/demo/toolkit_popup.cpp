/*
 * Builds a popup that shows the toolkit's controls together, filled with sample data. OnInitDialog
 * creates the controls in code, as the template has none, while OnPaintBackground draws the
 * labels, badges, gift line and pane frames around them. Both place things from the same inner
 * area, so a row moved in one must be moved in the other. A timer advances the badges, a hue click
 * changes the theme for the whole skin, and the splitter moves the border between the two lower
 * panes through m_nSplit.
 */
#include "toolkit_popup.h"

#include "animated_gif.h"
#include "color_static.h"
#include "dialog_template.h"
#include "gdiplus.h"
#include "group_tree_ctrl.h"
#include "list_ctrl_ex.h"
#include "skin_combo_box.h"
#include "skin_manager.h"
#include "skin_progress_ctrl.h"
#include "skin_tab_bar.h"
#include "slider_ex.h"
#include "splitter_bar.h"
#include "text_drawer.h"
#include "zw_edit.h"

namespace {

constexpr int IDD_TOOLKIT = 9102;
constexpr int IDC_TABS = 1300, IDC_HUE = 1301, IDC_SLIDER = 1302, IDC_PROGRESS = 1303, IDC_ROOM_ID = 1304,
              IDC_ROOMS = 1305, IDC_SPLITTER = 1306, IDC_USERS = 1307, IDC_GIFTS = 1308;
constexpr UINT_PTR kBadgeTimer = 1;

constexpr int kWidth = 560, kHeight = 562;
const DialogTemplateRegistration kToolkit({IDD_TOOLKIT, kWidth, kHeight, WS_POPUP, u"控件一览", {}});

class ToolkitPopup : public CDialogPopup {
public:
    ToolkitPopup() : CDialogPopup(IDD_TOOLKIT) { SetTitleText(u"控件一览"); }

    CSkinTabBar m_tabs;
    CColorStatic m_hue;
    CSliderEx m_slider;
    CSkinProgressCtrl m_progress;
    CZWEdit m_roomId;
    CSkinComboBox m_rooms;
    CSplitterBar m_splitter;
    CGroupTreeCtrl m_users;
    CListCtrlEx m_gifts;
    int m_nSplit = 230; // the splitter's x in the client area
    int m_nTick = 0;

protected:
    BOOL OnInitDialog() override;
    void OnPaintBackground(CDC* dc) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnHuePicked(WPARAM, LPARAM hue);
    afx_msg LRESULT OnSplitterMoved(WPARAM, LPARAM notify);
    DECLARE_MESSAGE_MAP()

private:
    CRect Body();
    CRect Panes();
    void DrawBadges(CDC* dc, int x, int y);
    void DrawGiftLine(CDC* dc, int x, int y);
    void FillUsers();
    void FillGifts();
    void PlacePanes();
    void Label(CDC* dc, int x, int y, const char16_t* text);
};

BEGIN_MESSAGE_MAP(ToolkitPopup, CDialogPopup)
    ON_WM_TIMER()
    ON_MESSAGE(WM_HUE_PICKED, OnHuePicked)
    ON_MESSAGE(WM_SPLITTER_MOVED, OnSplitterMoved)
END_MESSAGE_MAP()

CRect ToolkitPopup::Body()
{
    CRect r;
    GetInnerArea(&r);
    return r;
}

// The area shared by the two lower panes and the splitter. Creation, painting and dragging all
// take it from here, so they agree on its edges.
CRect ToolkitPopup::Panes()
{
    CRect b = Body();
    return CRect(b.left + 6, b.top + 264, b.right - 6, b.bottom - 6);
}

// Creates each control before setting it up, since most settings need its window. The two panes
// come last, and PlacePanes gives them their real places.
BOOL ToolkitPopup::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetCloseTipText(u"关闭");
    CRect b = Body();
    CFont* font = &g_SkinManager.NormalFont;

    m_tabs.Create(WS_CHILD | WS_VISIBLE, b.left + 6, b.top + 4, b.left + 306, b.top + 52, this, IDC_TABS);
    CString icons = CSkinManager::SkinFolder() + u"head_listbox.bmp";
    m_tabs.LoadButtonBitmap(&icons, kSkinKey, 6, 1, TRUE, FALSE);
    m_tabs.SetButtonSize(56, 44);
    m_tabs.SetBkColor(g_SkinManager.DialogColor);
    m_tabs.m_crCaption = g_SkinManager.ItemTextColor;
    m_tabs.m_pFont = font;
    m_tabs.SetTextColors(g_SkinManager.TintColor(0xE0A050), g_SkinManager.TintColor(0x905020));
    const char16_t* captions[] = {u"房间", u"好友", u"礼物", u"设置"};
    // The count is set before the loop, which indexes the captions by button.
    m_tabs.SetButtonCount(4);
    for (int i = 0; i < 4; ++i) {
        m_tabs.m_captions[static_cast<size_t>(i)] = captions[i];
        m_tabs.SetButtonId(i, static_cast<UINT>(2000 + i));
        m_tabs.SetButtonFlag(i, static_cast<WORD>(i));
        m_tabs.SetButtonTip(i, captions[i]);
    }
    // The strip was created with a provisional size; its real one depends on the button size and
    // count set above.
    m_tabs.MoveWindow(b.left + 6, b.top + 4, m_tabs.GetTotalWidth(), m_tabs.GetTotalHeight());

    // The strip is 335 - 80 = 255 pixels wide, one column for each hue. SS_NOTIFY is needed, as a
    // static control reports no clicks without it.
    m_hue.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(b.left + 80, b.top + 106, b.left + 335, b.top + 122), this, IDC_HUE);

    m_slider.Create(WS_CHILD | WS_VISIBLE, CRect(b.left + 80, b.top + 134, b.left + 335, b.top + 152), this, IDC_SLIDER);
    m_slider.m_crBk = g_SkinManager.DialogColor;
    m_slider.m_crChannelUpper = 0xE6E6E6;
    m_slider.m_crChannelLower = 0xD0D0D0;
    m_slider.m_crChannelFrame = 0xBBBBBB;
    m_slider.SetRange(0, 100, TRUE);
    m_slider.SetPos(40, TRUE);
    // The tip needs the slider's window as its parent, so it is created after the slider.
    m_slider.m_tooltip.Create(&m_slider);
    m_slider.SetTipMode(3725);

    m_progress.Create(WS_CHILD | WS_VISIBLE, CRect(b.left + 80, b.top + 164, b.left + 335, b.top + 176), this, IDC_PROGRESS);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(65);

    m_roomId.Create(WS_CHILD | WS_VISIBLE, CRect(b.left + 80, b.top + 190, b.left + 200, b.top + 212), this, IDC_ROOM_ID);
    m_roomId.SetFont(font);
    m_roomId.SetBkColor(0xFFFFFF);
    m_roomId.SetNumberOnly(1);
    m_roomId.m_nMaxLength = 8;
    m_roomId.SetWindowText(u"10086");

    m_rooms.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(b.left + 268, b.top + 190, b.left + 420, b.top + 212), this, IDC_ROOMS);
    m_rooms.SetFont(font);
    m_rooms.SetFrameColors(0xFFFFFF, 0xEEEEEE);
    m_rooms.SetBackgroundColor(0xFFFFFF);
    m_rooms.m_crText = g_SkinManager.ItemTextColor;
    m_rooms.m_crListText = g_SkinManager.ItemTextColor;
    for (const char16_t* name : {u"音乐之声", u"欢乐大厅", u"新人报到"})
        m_rooms.AddString(name);
    // The selection is an index into the list, so the names have to be added first.
    m_rooms.SetCurSel(0);
    m_rooms.SetToolTipText(u"音乐之声");

    CRect panes = Panes();
    m_splitter.Create(WS_CHILD | WS_VISIBLE, CRect(m_nSplit, panes.top, m_nSplit + 5, panes.bottom), this, IDC_SPLITTER,
                      CSplitterBar::kVertical);
    m_splitter.SetBkColor(g_SkinManager.TintColor(0xE8D8C8));
    // The 10 x 10 rectangle is only a placeholder until PlacePanes runs; the same goes for the
    // gift list.
    m_users.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, CRect(0, 0, 10, 10),
                   this, IDC_USERS);
    m_users.m_bSkinDrawing = TRUE;
    FillUsers();
    m_gifts.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                   CRect(0, 0, 10, 10), this, IDC_GIFTS);
    m_gifts.SetFont(font);
    FillGifts();
    PlacePanes();
    // Five ticks a second drive the badge animation.
    SetTimer(kBadgeTimer, 200);
    return TRUE;
}

void ToolkitPopup::FillUsers()
{
    struct Group {
        const char16_t* name;
        std::initializer_list<const char16_t*> members;
    };
    // Numbers groups and members in one running sequence: the first group gets 1 and its three
    // members 2 to 4, the second group 5, the third 8.
    DWORD_PTR data = 1;
    for (const Group& g : {Group{u"正在直播", {u"星光主播", u"小明同学", u"Lily"}},
                           Group{u"管理员", {u"风清扬", u"夜猫子"}}, Group{u"游客", {}}}) {
        HTREEITEM group = m_users.InsertItem(g.name);
        m_users.SetItemData(group, data++);
        m_users.SetItemStyle(group, g_SkinManager.ItemTextColor, nullptr);
        // The tag holds the group's number of members, 0 for the empty last group.
        m_users.SetItemTag(group, static_cast<int>(g.members.size()));
        for (const char16_t* name : g.members) {
            HTREEITEM member = m_users.InsertItem(name, group);
            m_users.SetItemData(member, data++);
            // Comparing through a string view compares the characters; two plain pointers would
            // compare addresses.
            m_users.SetItemStyle(member, name == std::u16string_view(u"星光主播") ? g_SkinManager.RedTextColor
                                                                              : g_SkinManager.ItemTextColor,
                                 nullptr);
        }
        // After the first group and its three members data is 5, after the second group 8. The
        // limit depends on that count: a fourth member in the first group would make data 6 and
        // leave the group closed.
        if (data <= 5) // the first group open, the others closed
            m_users.Expand(group, TVE_EXPAND);
    }
    HTREEITEM live = m_users.GetRootItem();
    // Selects the second member of the first group.
    m_users.SelectItem(m_users.GetNextSiblingItem(m_users.GetChildItem(live)));
}

void ToolkitPopup::FillGifts()
{
    m_gifts.InsertColumn(0, u"礼物", LVCFMT_LEFT, 110);
    m_gifts.InsertColumn(1, u"数量", LVCFMT_RIGHT, 60);
    m_gifts.InsertColumn(2, u"送出者", LVCFMT_CENTER, 90);
    // The counts are stored as text. Sorted as numbers they run 1, 3, 12, 99, 520; as text 12
    // would come before 3.
    m_gifts.SetNumericColumn(1);
    struct Gift {
        const char16_t* name;
        const char16_t* count;
        const char16_t* from;
    };
    int row = 0;
    for (const Gift& g : {Gift{u"玫瑰", u"99", u"小明同学"}, Gift{u"跑车", u"1", u"风清扬"},
                          Gift{u"棒棒糖", u"520", u"Lily"}, Gift{u"掌声", u"12", u"夜猫子"},
                          Gift{u"烟花", u"3", u"星光主播"}}) {
        m_gifts.InsertItem(row, g.name);
        m_gifts.SetItemText(row, 1, g.count);
        m_gifts.SetItemText(row, 2, g.from);
        ++row;
    }
    // As if the count's header had been clicked: largest last.
    m_gifts.SortByNumber(1, TRUE, 0, -1);
    // The sort column and the header arrow are set by hand to match the sort just made.
    m_gifts.m_sort.column = 1;
    m_gifts.m_header.SetSortArrow(1, TRUE);
    // Row 4 is meant after sorting: the last of the five rows, with the count 520.
    m_gifts.SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Fits both controls inside the frames that OnPaintBackground draws, one pixel clear of them. The
// tree ends at m_nSplit - 1. The list starts at m_nSplit + 6, because the splitter takes five
// pixels and the frame one. Both end one pixel above the bottom of the panes.
void ToolkitPopup::PlacePanes()
{
    CRect panes = Panes();
    constexpr int kCaption = 26; // the pane's title above its control
    m_users.MoveWindow(panes.left + 1, panes.top + kCaption, m_nSplit - panes.left - 2, panes.Height() - kCaption - 1);
    m_gifts.MoveWindow(m_nSplit + 6, panes.top + kCaption, panes.right - m_nSplit - 7, panes.Height() - kCaption - 1);
}

// The gift show's line: a light yellow text with a 5-pixel outline in the
// line's colour over a soft dark red shadow, composed on an ARGB bitmap.
void ToolkitPopup::DrawGiftLine(CDC* dc, int x, int y)
{
    using namespace Gdiplus;
    const COLORREF lineColor = 0x2020C0;
    // A COLORREF keeps red in the low byte and ARGB keeps blue there, so the channels are swapped
    // one by one: 0x2020C0 becomes 0xFFC02020.
    const ARGB outline = 0xFF000000u | (GetRValue(lineColor) << 16) | (GetGValue(lineColor) << 8) | GetBValue(lineColor);
    const FontFamily family(u"微软雅黑");
    const char16_t* text = u"小明同学 送出 玫瑰×99";
    CTextDrawer drawer;
    drawer.UseOutline(0xFFFFFBB3, outline, 5);
    drawer.EnableShadow(true);
    drawer.ClearShadow();
    drawer.SetDiffusedShadow(0x50922020, 3, 3, 3);
    // Measuring needs a Graphics before the size of the real bitmap is known; one pixel is enough
    // for that.
    Gdiplus::Bitmap measureOn(1, 1);
    Graphics measuring(&measureOn);
    float sx = 0, sy = 0, w = 0, h = 0;
    if (!drawer.MeasureAt(&measuring, &family, FontStyleBold, 24, text, Gdiplus::Point{0, 0},
                          StringFormat::GenericDefault(), &sx, &sy, &w, &h))
        return;
    // Eight spare pixels each way: the text is drawn at 3,3, which leaves room before it for the
    // outline and after it for the shadow.
    const int width = static_cast<int>(w) + 8, height = static_cast<int>(h) + 8;
    Gdiplus::Bitmap line(width, height);
    {
        // The inner scope ends this Graphics before the bitmap is used as a source, so all drawing
        // on it is finished. A new bitmap starts transparent, and the dialog's background shows
        // around the text.
        Graphics g(&line);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        drawer.DrawStringAt(&g, &family, FontStyleBold, 24, text, Gdiplus::Point{3, 3}, StringFormat::GenericDefault());
    }
    Graphics onScreen(dc->m_hDC);
    onScreen.DrawImage(&line, x, y, width, height);
}

void ToolkitPopup::Label(CDC* dc, int x, int y, const char16_t* text)
{
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(g_SkinManager.ItemTextColor);
    CFont* old = dc->SelectObject(&g_SkinManager.NormalFont);
    dc->TextOut(x, y, text);
    dc->SelectObject(old);
}

// Draws the badges in a row, at the frame that m_nTick selects. Animated ones have a frame list,
// still ones a single picture.
void ToolkitPopup::DrawBadges(CDC* dc, int x, int y)
{
    CAnimatedGif* badges[] = {g_SkinManager.GetRedCapGif(),   g_SkinManager.GetGoldVipGif(),
                              g_SkinManager.GetSuperCapGif(), g_SkinManager.GetStar3SpeakerGif(),
                              g_SkinManager.GetNewUserGif(),  g_SkinManager.GetHostLevelGif(15),
                              g_SkinManager.GetHostLevelGif(28), g_SkinManager.GetWealthLevelGif(12),
                              g_SkinManager.GetWealthLevelGif(26)};
    for (CAnimatedGif* gif : badges) {
        if (gif && gif->IsLoaded()) {
            if (gif->GetFrameCount() > 0) {
                // Each frame lasts one tick and the list wraps: with 3 frames, tick 7 shows frame
                // 1. The remainder needs the check above that there is at least one frame.
                const GifFrame& f = gif->m_frames[static_cast<size_t>(m_nTick % gif->GetFrameCount())];
                OLE_XSIZE_HIMETRIC w = 0;
                OLE_YSIZE_HIMETRIC h = 0;
                f.m_pPicture->get_Width(&w);
                f.m_pPicture->get_Height(&h);
                // A picture measures its source in HIMETRIC units from the bottom up, so starting
                // at h with height -h draws it upright. The frame's own left and top place it
                // within the badge.
                f.m_pPicture->Render(*dc, x + f.m_nLeft, y + f.m_nTop, f.m_nWidth, f.m_nHeight, 0, h, w, -h, nullptr);
            } else if (gif->m_pSinglePicture) {
                SIZE s = gif->m_pSinglePicture->PixelSize();
                OLE_XSIZE_HIMETRIC w = 0;
                OLE_YSIZE_HIMETRIC h = 0;
                gif->m_pSinglePicture->get_Width(&w);
                gif->m_pSinglePicture->get_Height(&h);
                gif->m_pSinglePicture->Render(*dc, x, y, s.cx, s.cy, 0, h, w, -h, nullptr);
            }
        }
        // A badge that isn't loaded still takes its 26 pixels, so the others keep their places.
        x += 26;
    }
}

void ToolkitPopup::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect b = Body();
    Label(dc, b.left + 8, b.top + 72, u"徽章：");
    DrawBadges(dc, b.left + 80, b.top + 70);
    Label(dc, b.left + 8, b.top + 106, u"主题色：");
    Label(dc, b.left + 8, b.top + 136, u"播放进度：");
    Label(dc, b.left + 8, b.top + 163, u"下载进度：");
    Label(dc, b.left + 8, b.top + 194, u"房间号：");
    Label(dc, b.left + 212, b.top + 194, u"房间：");
    Label(dc, b.left + 344, b.top + 106, u"点击色条换肤");
    Label(dc, b.left + 344, b.top + 136, u"01:02:05");
    // Fixed text that matches the position 65 given to the progress bar in OnInitDialog.
    Label(dc, b.left + 344, b.top + 163, u"65%");
    Label(dc, b.left + 8, b.top + 230, u"礼物特效：");
    DrawGiftLine(dc, b.left + 76, b.top + 216);

    CRect panes = Panes();
    // The five pixels from m_nSplit on belong to the splitter and are left out of both frames.
    CRect left(panes.left, panes.top, m_nSplit, panes.bottom), right(m_nSplit + 5, panes.top, panes.right, panes.bottom);
    for (const CRect& p : {left, right}) {
        dc->FillSolidRect(&p, 0xFFFFFF);
        dc->Draw3dRect(&p, g_SkinManager.PaleLineColor, g_SkinManager.PaleLineColor);
    }
    Label(dc, left.left + 8, left.top + 6, u"在线用户");
    Label(dc, right.left + 8, right.top + 6, u"收到的礼物（点击表头排序）");
}

void ToolkitPopup::OnTimer(UINT_PTR id)
{
    if (id != kBadgeTimer) {
        CDialogPopup::OnTimer(id);
        return;
    }
    ++m_nTick;
    CRect b = Body();
    // Covers nine slots of 26 pixels, 234 in all, so that a tick repaints just the badges. It must
    // grow with the list in DrawBadges.
    CRect badges(b.left + 80, b.top + 68, b.left + 80 + 26 * 9, b.top + 90);
    InvalidateRect(&badges, FALSE);
}

// The theme changes first, because the colours read afterwards come from it. Only the hue is taken
// from the strip; the other two values are fixed and differ from those the strip is painted with.
LRESULT ToolkitPopup::OnHuePicked(WPARAM, LPARAM hue)
{
    g_SkinManager.SetThemeColor(CSkinManager::HslToColor(static_cast<int>(hue), 190, 120));
    // These controls hold their own copies of skin colours, which a new theme doesn't reach until
    // they are set again.
    m_tabs.SetBkColor(g_SkinManager.DialogColor);
    m_slider.m_crBk = g_SkinManager.DialogColor;
    m_splitter.SetBkColor(g_SkinManager.TintColor(0xE8D8C8));
    // RDW_ALLCHILDREN is needed because the child controls also draw with skin colours.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 0;
}

LRESULT ToolkitPopup::OnSplitterMoved(WPARAM, LPARAM notify)
{
    auto* n = reinterpret_cast<SplitterNotify*>(notify);
    CRect panes = Panes();
    // The distance is relative to the current place. The limits keep both panes at least 60 pixels
    // wide: on the right 65 pixels remain, five of them for the splitter.
    m_nSplit = std::clamp(m_nSplit + static_cast<int>(n->distance), static_cast<int>(panes.left) + 60, static_cast<int>(panes.right) - 65);
    m_splitter.MoveWindow(m_nSplit, panes.top, 5, panes.Height());
    PlacePanes();
    // The pane frames and titles are background painting, so moving the controls doesn't redraw
    // them.
    InvalidateRect(&panes, FALSE);
    return 0;
}

} // namespace

CDialogPopup* ShowToolkitPopup(CWnd* parent, int x, int y)
{
    // Creating the window runs OnInitDialog, which lays out the controls. The move then uses the
    // same width and height as the template, so that layout still fits.
    auto* popup = new ToolkitPopup;
    popup->Create(IDD_TOOLKIT, parent);
    popup->MoveWindow(x, y, kWidth, kHeight);
    popup->ShowWindow(SW_SHOW);
    return popup;
}
