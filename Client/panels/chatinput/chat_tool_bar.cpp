/*
 * Runs a row of child controls over a chat entry and turns their clicks into messages for m_pOwner
 * or refusals for m_pRoom. Addressee and whisper changes go to m_targets first, and ShowTargets
 * then copies the outcome back to the controls, so the controls follow m_targets and not the other
 * way round. Menus opened from the bar send their picks back as commands, which OnCommand sorts
 * out before the message map sees them. The colour-bar index is held per bar and also written to
 * g_ChatInputChoices. The face picker and the games popup are separate windows that this class
 * must destroy and delete itself.
 */
#include "chat_tool_bar.h"

#include "dialog_quick_word.h"
#include "face_picker_wnd.h"
#include "chat_input_messages.h"
#include "chat_input_ranks.h"
#include "chat_targets.h"
#include "cmenu.h"
#include "combo_skin_colors.h"
#include "common_dialogs.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "skin_manager.h"
#include "user_rights.h"
#include "wnd_pop_game_bar.h"

#include <cstdlib>

namespace {

constexpr int kSystemKindVip = 505;
constexpr UINT WM_BAR_LAYOUT_CLOSED = WM_USER + 529; // the icon legend was closed
constexpr UINT WM_LINK_CLICKED_NOTICE = WM_USER + 1281;
constexpr UINT kColourBarFirst = 10500;
constexpr int kTargetBoxHeight = 20;

DWORD ViewerRole() { return g_GlobalData.OwnRoomUser.roleWord; }
DWORD ViewerBadge() { return static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB); }

// Integer division rounds the margin towards zero: a 12 pixel control in a 27 pixel row gets (27 -
// 12) / 2 = 7 pixels above it. A control without a window is skipped.
void CentreVertically(CWnd& w, int x, int width, int height, const CRect& rc)
{
    if (w.GetSafeHwnd())
        w.MoveWindow(x, rc.top + (rc.Height() - height) / 2, width, height);
}

CSize ButtonSize(const CSkinButtonEx& b) { return CSize(b.m_nWidth, b.m_nRowHeight); }

} // namespace

BEGIN_MESSAGE_MAP(CChatToolBar, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_LINK_CLICKED_NOTICE, OnLinkClicked)
    ON_MESSAGE(WM_BAR_LAYOUT_CLOSED, OnLegendClosed)
    ON_CBN_EDITCHANGE(kTargetBoxId, OnTargetEdited)
    ON_CBN_KILLFOCUS(kTargetBoxId, OnTargetLeft)
    ON_CBN_SELENDOK(kTargetBoxId, OnTargetChosen)
    ON_COMMAND(kWhisperBoxId, OnWhisperClicked)
    ON_COMMAND(kFaceCommand, OnFaces)
    ON_COMMAND(kQuickPhraseCommand, OnQuickPhrases)
    ON_COMMAND(kFontCommand, OnFont)
    ON_COMMAND(kStopScrollId, OnStopScroll)
    ON_COMMAND(kClearCommand, OnClear)
    ON_COMMAND(kNoticeCommand, OnNotice)
    ON_COMMAND(kColourBarChoiceId, OnColourBarChoice)
    ON_COMMAND(kBlockCommand, OnBlocking)
    ON_COMMAND(kGamesId, OnGames)
    ON_COMMAND(kLegendId, OnIconLegend)
    ON_COMMAND(kColourBarId, OnColourBar)
END_MESSAGE_MAP()

CChatToolBar::CChatToolBar() : CChatToolBar(ChatToolBarStyle::Standard) {}

namespace {

// Adapter that shows the targets only the two lookups they need from the wider room interface. It
// keeps a reference, so the room must outlive it.
class TargetRoom : public IChatTargetRoom {
public:
    explicit TargetRoom(IChatToolBarRoom& room) : m_room(room) {}
    DWORD FindUserIdByName(const CString& name) const override { return m_room.FindUserIdByName(name); }
    bool IsOwnId(DWORD userId) const override { return m_room.IsOwnId(userId); }

private:
    IChatToolBarRoom& m_room;
};

} // namespace

// The style is fixed here because OnCreate, OnSize, OnPaint and ApplySkin all branch on it. The
// colour-bar index starts from the shared choice; a later pick in another bar changes the shared
// value but not the index of a bar that already exists.
CChatToolBar::CChatToolBar(ChatToolBarStyle style)
    : m_style(style), m_nColourBar(g_ChatInputChoices.colourBar), m_targets(std::make_unique<CChatTargets>())
{
}

CNewChatToolBar::CNewChatToolBar() : CChatToolBar(ChatToolBarStyle::New) {}

CChatToolBar::~CChatToolBar()
{
    // The children still report (the box loses the focus) while they go.
    if (GetSafeHwnd())
        DestroyWindow();
    CloseFacePicker();
    HideGamesPopup();
    // OnDestroy has normally cleared m_pGames by now, so this acts only on a popup that is still
    // held without that handler having run.
    if (m_pGames) {
        if (m_pGames->GetSafeHwnd())
            m_pGames->DestroyWindow();
        delete m_pGames;
    }
    CloseIconLegend();
}

BOOL CChatToolBar::Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Must come before CWnd::Create, which runs OnCreate before it returns; CreateGamesPopup uses
    // m_pOwner there as the popup's parent.
    m_pOwner = parent;
    return CWnd::Create(nullptr, name, style | WS_CLIPCHILDREN, rect, parent, id);
}

CString CChatToolBar::SkinFile(const char16_t* name) const
{
    return g_GlobalData.AppPath + u"Skins\\CorvixClient\\Main\\" + name;
}

void CChatToolBar::LoadButton(CSkinButtonEx& button, const char16_t* file, int rows)
{
    button.SetBitmap(g_SkinManager.LoadBitmap(SkinFile(file), kSkinKey), kSkinKey, rows);
    button.SetBkColor(g_SkinManager.PanelColor);
}

void CChatToolBar::CreateButton(CSkinButtonEx& button, UINT id, const char16_t* file, int rows, const char16_t* tip)
{
    // A button that cannot be created is left without a handle. Layout and skin changes test for
    // that, so the bar works on without it.
    if (!button.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 20, 20), this, id))
        return;
    button.SetFont(&g_SkinManager.NormalFont);
    LoadButton(button, file, rows);
    button.SetToolTipText(tip);
    // The 20 by 20 rectangle used for creation is provisional; the loaded image decides the real
    // size.
    if (button.m_nWidth > 0)
        button.SetWindowPos(nullptr, 0, 0, button.m_nWidth, button.m_nRowHeight, SWP_NOMOVE | SWP_NOZORDER);
}

// Runs at creation and again from ApplySkin, so whatever depends on the skin belongs here, while
// button ids, cells and tips are set once in OnCreate.
void CChatToolBar::LoadStrip()
{
    const CString icons = SkinFile(IsNew() ? u"chat_toolbar_icon2.bmp" : u"chat_toolbar_icon.bmp");
    m_strip.SetBkColor(g_SkinManager.PanelColor);
    m_strip.SetBackground(IsNew() ? g_SkinManager.Bitmap(SkinImage::ChatToolbarBk2) : g_SkinManager.Bitmap(SkinImage::ChatToolbarBk), 1);
    m_strip.SetTextColors(g_SkinManager.LineColor, g_SkinManager.ItemTextColor);
    m_strip.LoadButtonBitmap(&icons, kSkinKey, 7, 1, TRUE, TRUE);
    m_strip.Redraw();
}

// Only a failure of the base window aborts creation. The children are made first and the target is
// set last, because SetTarget does nothing until the addressee box has a window.
int CChatToolBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (m_target.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(0, 0, 80, 20), this, kTargetBoxId)) {
        StyleCombo(m_target);
        m_target.SetFont(&g_SkinManager.NormalFont);
        m_target.SetDroppedWidth(60);
        if (IsNew())
            m_target.SetBorderColor(RGB(203, 148, 238));
    }
    // BS_CHECKBOX does not tick itself when clicked. The tick changes only through ShowTargets, so
    // a refused click cannot leave the box ticked by accident.
    m_whisper.Create(u"", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 0, 12, 12), this, kWhisperBoxId);
    if (m_label.Create(u"悄悄话", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(0, 0, 40, 18), this, kLabelId)) {
        m_label.SetText(u"悄悄话");
        m_label.SetTextAlign(DT_CENTER);
        m_label.SetTextFont(&g_SkinManager.NormalFont);
        m_label.SetTextColor(IsNew() ? RGB(126, 0, 137) : g_SkinManager.ItemTextColor);
        m_label.SetBkColor(IsNew() ? RGB(240, 224, 252) : g_SkinManager.PanelColor);
    }
    if (m_strip.Create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, this, kStripId)) {
        m_strip.m_pOwner = this;
        m_strip.m_nGap = 0;
        m_strip.SetButtonSize(22, 22);
        const auto buttons = ToolStripButtons(m_style);
        m_strip.SetButtonCount(static_cast<int>(buttons.size()));
        // Order, command, image cell and tip come from the style's table, so the two looks can
        // arrange the strip differently without any change here.
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            m_strip.SetButtonId(i, buttons[i].command);
            m_strip.SetButtonFlag(i, static_cast<WORD>(buttons[i].imageCell));
            m_strip.SetButtonTip(i, buttons[i].tip);
        }
        LoadStrip();
        m_strip.SetWindowPos(nullptr, 0, 0, m_strip.GetTotalWidth(), m_strip.GetTotalHeight(), SWP_NOMOVE | SWP_NOZORDER);
    }
    CreateButton(m_stopScroll, kStopScrollId, IsNew() ? u"chat_toolbar_btn2.bmp" : u"chat_toolbar_btn.bmp", 7, u"停止滚屏");
    m_stopScroll.m_bExtendedRows = 1;
    m_stopScroll.SetToggleMode(1);
    if (!IsNew())
        CreateButton(m_legend, kLegendId, u"btn_icon.bmp", 4, u"图标说明");
    // Without this button the bar still works: OnSize and ApplySkin test its handle before they
    // touch it.
    if (g_GlobalData.NoGame == 0)
        CreateButton(m_games, kGamesId, IsNew() ? u"btn_game2.bmp" : u"btn_game.bmp", 4, u"游戏");
    CreateButton(m_colourBar, kColourBarId, IsNew() ? u"btn_ColorWorld2.bmp" : u"btn_ColorWorld.bmp", 4, u"彩条");
    CreateButton(m_colourBarChoice, kColourBarChoiceId, IsNew() ? u"btn_ColorWorldSel2.bmp" : u"btn_ColorWorldSel.bmp",
                 4, u"选择彩条");
    // The popup is created without WS_VISIBLE and stays hidden until OnGames shows it. It is made
    // even when the games button is not.
    CreateGamesPopup();
    // The first row is the everyone entry with user id 0. SetTarget then passes the same pair
    // through m_targets, so the list and the controls start out in agreement.
    m_target.AddString(CChatTargets::kEveryone);
    m_target.SetItemData(0, 0);
    SetTarget(CChatTargets::kEveryone, 0);
    return 0;
}

void CChatToolBar::CreateGamesPopup()
{
    if (m_pGames) {
        if (m_pGames->GetSafeHwnd())
            m_pGames->DestroyWindow();
        delete m_pGames;
        m_pGames = nullptr;
    }
    auto* games = new CWndPopGameBar;
    // m_pGames is assigned only after Create succeeds. On failure it stays null, which OnGames,
    // ReloadGames and callers of GetGamesPopup have to allow for.
    if (!games->Create(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 280, 125), m_pOwner)) {
        delete games;
        return;
    }
    games->SetBkColor(RGB(255, 255, 255));
    games->SetOwnerWnd(m_pOwner);
    m_pGames = games;
}

// Lays the row out from left to right with x as the running position. Controls without a window
// are passed over, and the games button is placed from the right edge instead.
void CChatToolBar::OnSize(UINT, int, int)
{
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    const int l = rc.left;
    int x = l + 25;
    // The box is as high as its edit; the toolkit sizes the list it drops.
    if (m_target.GetSafeHwnd())
        m_target.MoveWindow(x, rc.top + (IsNew() ? 2 : 3), 120, kTargetBoxHeight);
    if (IsNew()) {
        if (m_whisper.GetSafeHwnd())
            m_whisper.MoveWindow(x + 125, rc.top + (rc.Height() - 16) / 2, 16, 16);
    } else {
        CentreVertically(m_whisper, x + 125, 12, 12, rc);
    }
    // With the client area starting at 0, the box is at 25, the whisper box at 150 and the label
    // at 25 + 139 = 164. The strip then starts at 223 in the New style and at 211 in the Standard
    // one.
    x += 125 + 14;
    CentreVertically(m_label, x, 42, 18, rc);
    x += IsNew() ? 59 : 47;
    if (m_strip.GetSafeHwnd()) {
        const int top = IsNew() ? rc.top - 1 : rc.top + (rc.Height() - m_strip.GetTotalHeight()) / 2;
        m_strip.MoveWindow(x, top, m_strip.GetTotalWidth(), m_strip.GetTotalHeight());
        x += m_strip.GetTotalWidth();
    }
    // x advances only for a button that exists, so one that was not created, such as the legend in
    // the New style, leaves no hole in the row.
    auto place = [&](CSkinButtonEx& b, int gapAfter) {
        if (!b.GetSafeHwnd())
            return;
        const CSize size = ButtonSize(b);
        CentreVertically(b, x, size.cx, size.cy, rc);
        x += size.cx + gapAfter;
    };
    place(m_colourBar, 0);
    place(m_colourBarChoice, IsNew() ? 4 : 2);
    if (m_stopScroll.GetSafeHwnd()) {
        const CSize size = ButtonSize(m_stopScroll);
        x -= IsNew() ? 0 : 2;
        if (IsNew())
            m_stopScroll.MoveWindow(x, rc.top + 3, size.cx, size.cy);
        else
            CentreVertically(m_stopScroll, x, size.cx, size.cy, rc);
        x += size.cx + 2;
    }
    place(m_legend, 0);
    // Anchored to the right edge and independent of x: in a bar 600 wide, a button 40 wide starts
    // at 600 - 8 - 40 = 552.
    if (m_games.GetSafeHwnd()) {
        const CSize size = ButtonSize(m_games);
        m_games.MoveWindow(rc.right - 8 - size.cx, rc.top + (IsNew() ? 4 : 6), size.cx, size.cy);
    }
}

void CChatToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // OnEraseBkgnd reports the background as done without drawing, so this handler has to cover
    // the whole client area. It stretches the skin bitmap over it or, without one, fills it with a
    // plain colour.
    const HBITMAP back = IsNew() ? g_SkinManager.Bitmap(SkinImage::ChatToolbarBk2) : g_SkinManager.Bitmap(SkinImage::ChatToolbarBk);
    if (back) {
        CDC source;
        source.CreateCompatibleDC(&dc);
        BITMAP info{};
        ::GetObjectW(back, sizeof info, &info);
        // The previous bitmap goes back before the memory DC is destroyed. The skin bitmap belongs
        // to the skin manager and must not stay selected in a DC that is going away.
        HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), back);
        dc.StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        ::SelectObject(source.GetSafeHdc(), old);
    } else {
        dc.FillSolidRect(&rc, IsNew() ? RGB(240, 224, 252) : g_SkinManager.PanelColor);
    }
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    dc.SetBkMode(TRANSPARENT);
    // The caption is painted, not a control. It has to fit in the 25 pixels that OnSize keeps free
    // to the left of the box.
    if (IsNew()) {
        dc.SetTextColor(RGB(126, 0, 137));
        dc.TextOut(10, 6, CString(u"对"));
    } else {
        dc.SetTextColor(g_SkinManager.ItemTextColor);
        dc.TextOut(5, 8, CString(u"对:"));
    }
}

// The games popup has m_pOwner as its parent, so it would not go down with this window and is
// destroyed here. Clearing the pointer keeps the destructor from deleting it a second time.
void CChatToolBar::OnDestroy()
{
    if (m_pGames) {
        if (m_pGames->GetSafeHwnd())
            m_pGames->DestroyWindow();
        delete m_pGames;
        m_pGames = nullptr;
    }
    CWnd::OnDestroy();
}

// ---- targets

void CChatToolBar::ShowTargets()
{
    if (!m_target.GetSafeHwnd())
        return;
    const auto& entries = m_targets->Entries();
    // Rebuilds the list only when it differs in length, in a name or in an id. The count must be
    // compared first: only when it matches is each entry index also a valid row for GetLBText.
    if (m_target.GetCount() != static_cast<int>(entries.size()) || [&] {
            for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
                CString text;
                m_target.GetLBText(i, text);
                if (text != entries[i].name || m_target.GetItemData(i) != entries[i].userId)
                    return true;
            }
            return false;
        }()) {
        m_target.ResetContent();
        for (const ChatTargetEntry& entry : entries)
            m_target.SetItemData(m_target.AddString(entry.name), entry.userId);
    }
    CString shown;
    m_target.GetWindowText(shown);
    // The edit text is written only when it differs, so a box that already agrees is left
    // untouched.
    if (shown != m_targets->EditText()) {
        m_target.SetWindowText(m_targets->EditText());
        m_target.Invalidate();
    }
    if (!m_targets->IsWhisper() && m_whisper.GetSafeHwnd())
        m_whisper.SetCheck(0);
    else if (m_targets->IsWhisper() && m_whisper.GetSafeHwnd())
        m_whisper.SetCheck(1);
}

void CChatToolBar::SetTarget(const CString& name, DWORD userId)
{
    // Without the box the call is dropped and m_targets keeps its old target. SetTargetId differs:
    // it updates m_targets even before the window exists.
    if (!m_target.GetSafeHwnd())
        return;
    m_targets->SetTarget(name, userId);
    ShowTargets();
}

void CChatToolBar::GetTargetName(CString& name) const
{
    // The name comes from m_targets, not from the text in the box. Before the box exists, the
    // caller's string is left as it was.
    if (m_target.GetSafeHwnd())
        name = m_targets->Target().name;
}

void CChatToolBar::SetTargetId(DWORD userId)
{
    m_targets->SetTargetId(userId);
    ShowTargets();
}

void CChatToolBar::SetWhisper(bool on)
{
    // Switching on needs the check box to exist; switching off goes through in any case.
    if (on && !m_whisper.GetSafeHwnd())
        return;
    // This path judges the viewer with HasMemberPrivilege, whereas a click on the box is judged
    // with HasWhisperRights.
    m_targets->SetWhisper(on, HasMemberPrivilege(ViewerRole(), ViewerBadge()));
    ShowTargets();
}

// Reads the tick rather than m_targets, so the answer is 0 until the check box exists.
int CChatToolBar::IsWhisper() const { return m_whisper.GetSafeHwnd() && m_whisper.GetCheck() ? 1 : 0; }

DWORD CChatToolBar::OnUserLeft(DWORD userId)
{
    // If the target is user 42 and 42 leaves, the bar falls back to everyone. Id 0 is excluded
    // because it stands for everyone and never for a user who can leave.
    if (userId != 0 && userId == m_targets->TargetId())
        SetTarget(CChatTargets::kEveryone, 0);
    return userId;
}

void CChatToolBar::RememberTarget()
{
    if (!m_target.GetSafeHwnd())
        return;
    m_targets->RememberTarget();
    ShowTargets();
}

void CChatToolBar::SetRoomWindow(IChatToolBarRoom* room)
{
    m_pRoom = room;
    // m_targets receives a plain pointer to the adapter owned by m_targetRoom, so the two must be
    // replaced together. Passing null detaches both and also silences Refuse.
    m_targetRoom = room ? std::make_unique<TargetRoom>(*room) : nullptr;
    m_targets->SetRoom(m_targetRoom.get());
}

DWORD CChatToolBar::GetTargetId() const { return m_targets->TargetId(); }

void CChatToolBar::OnTargetEdited()
{
    CString text;
    m_target.GetWindowText(text);
    // ShowTargets is deliberately not called here: it could rewrite the text under the user's
    // hands. The controls are brought into line once the box loses the focus.
    m_targets->OnEditChange(text);
    m_target.Invalidate();
}

void CChatToolBar::OnTargetLeft()
{
    m_targets->OnKillFocus();
    ShowTargets();
}

void CChatToolBar::OnTargetChosen()
{
    const int index = m_target.GetCurSel();
    if (index < 0)
        return;
    // The combo row serves as the index into the targets' entries, which holds because ShowTargets
    // fills the list in entry order.
    m_targets->SelectEntry(index);
    // The id is read from the row before SetTargetId refreshes the combo, so it still belongs to
    // the row the user chose.
    SetTargetId(static_cast<DWORD>(m_target.GetItemData(index)));
}

void CChatToolBar::OnWhisperClicked()
{
    const CString refusal = m_targets->OnWhisperClick(HasWhisperRights(ViewerRole(), ViewerBadge()));
    // Controls are refreshed whether the click was accepted or refused; a non-empty string is the
    // reason for a refusal.
    ShowTargets();
    if (!refusal.IsEmpty())
        Refuse(refusal);
}

void CChatToolBar::Refuse(const CString& text)
{
    // Without a room window the refusal is dropped without a trace.
    if (m_pRoom)
        m_pRoom->ShowSystemMessage(text, kSystemKindVip);
}

bool CChatToolBar::ViewerIsGuest() const
{
    return CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)) != 0;
}

// ---- the strip's commands

CWnd* CChatToolBar::OpenFacePicker(const CRect& stripOnScreen, CWnd* receiver)
{
    // release() gives up the smart pointer, so the caller owns the picker and has to delete it.
    // For the bar's own picker, CloseFacePicker does that.
    return ::OpenFacePicker(receiver, stripOnScreen).release();
}

void CChatToolBar::OnFaces()
{
    // Must come first: m_pFacePicker is overwritten below, and an earlier picker would otherwise
    // be lost without being deleted.
    CloseFacePicker();
    CRect strip;
    m_strip.GetWindowRect(&strip);
    m_pFacePicker = OpenFacePicker(strip, GetParent());
}

void CChatToolBar::CloseFacePicker()
{
    if (!m_pFacePicker)
        return;
    // The picker may already have closed its own window after a choice. The object remains even
    // then, so it is deleted whether or not a window is left.
    if (m_pFacePicker->GetSafeHwnd())
        m_pFacePicker->DestroyWindow();
    delete m_pFacePicker;
    m_pFacePicker = nullptr;
}

void CChatToolBar::TrackMenu(const std::vector<ChatMenuItem>& items)
{
    CMenu menu;
    menu.CreatePopupMenu();
    for (const ChatMenuItem& item : items) {
        // An item with id 0 becomes a separator, so no selectable item may use that id.
        if (item.id == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING | (item.checked ? MF_CHECKED : 0), item.id, item.text);
    }
    POINT at;
    ::GetCursorPos(&at);
    // The choice is not returned here. It reaches this window as WM_COMMAND with lParam 0, which
    // is the form OnCommand checks for.
    menu.TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, this);
    m_strip.ClearHotItem();
}

void CChatToolBar::OnQuickPhrases()
{
    CloseFacePicker();
    TrackMenu(QuickPhraseMenu(g_GlobalData.QuickWords, ViewerIsGuest()));
}

void CChatToolBar::OnColourBarChoice()
{
    CloseFacePicker();
    TrackMenu(ColourBarMenu(g_GlobalData.ColorBarNames, m_nColourBar));
}

void CChatToolBar::OnBlocking()
{
    CloseFacePicker();
    TrackMenu(BlockMenu(g_GlobalData, g_GlobalData.BlockPropMessages, g_GlobalData.MessageFilterLabels));
}

void CChatToolBar::OnFont()
{
    if (ViewerIsGuest()) {
        Refuse(u"对不起游客不能使用字体设置功能，请登录或注册！");
        m_strip.ClearHotItem();
        return;
    }
    const TextFormat* current = g_GlobalData.GetChatTextFormat();
    // The dialog edits this copy, so cancelling leaves the stored chat format unchanged.
    LOGFONTW font = current->font;
    CHOOSEFONTW choice;
    choice.hwndOwner = m_hWnd;
    choice.lpLogFont = &font;
    choice.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    choice.rgbColors = current->color;
    if (::ChooseFontW(&choice)) {
        const TextFormat chosen = ChosenChatFormat(font, choice.rgbColors);
        g_GlobalData.SetChatTextFormat(&chosen);
        g_GlobalData.SaveFonts();
        // Sent after the new format has been stored and saved, so an owner that reads the global
        // format while handling the message gets the new one.
        if (m_pOwner)
            m_pOwner->SendMessage(WM_CHAT_SEND_NOW);
    }
    m_strip.ClearHotItem();
}

void CChatToolBar::OnStopScroll()
{
    // Flips the button at once and leaves the scrolling itself to the owner. The tip names what
    // the next click does: once pressed, it offers to scroll again.
    const int pressed = m_stopScroll.GetToggle() ? 0 : 1;
    m_stopScroll.SetToggle(pressed);
    m_stopScroll.SetToolTipText(pressed ? u"滚屏" : u"停止滚屏");
    if (m_pOwner)
        m_pOwner->PostMessage(WM_COMMAND, kStopScrollId);
}

void CChatToolBar::OnClear()
{
    if (m_pOwner)
        m_pOwner->PostMessage(WM_COMMAND, kClearCommand);
}

void CChatToolBar::OnNotice()
{
    if (m_pOwner)
        m_pOwner->PostMessage(WM_COMMAND, kNoticeCommand);
}

void CChatToolBar::HideGamesPopup()
{
    if (m_pGames && m_pGames->GetSafeHwnd())
        m_pGames->ShowWindow(SW_HIDE);
}

void CChatToolBar::OnGames()
{
    CloseFacePicker();
    if (!m_pGames || !m_pGames->GetSafeHwnd())
        return;
    CRect bar;
    GetWindowRect(&bar);
    // Worked out on every opening, because the bar may have moved and ReloadGames may have changed
    // the number of games.
    const RECT at = GamesPopupRect(bar, m_pGames->GetGameCount());
    m_pGames->SetWindowPos(&CWnd::wndTop, at.left, at.top, at.right - at.left, at.bottom - at.top, SWP_SHOWWINDOW);
    m_pGames->SetFocus();
}

void CChatToolBar::ReloadGames()
{
    if (m_pGames)
        m_pGames->LoadGames();
}

void CChatToolBar::OnIconLegend()
{
    m_legendWindow.Show(this);
}

void CChatToolBar::CloseIconLegend() { m_legendWindow.Close(); }

LRESULT CChatToolBar::OnLegendClosed(WPARAM, LPARAM)
{
    CloseIconLegend();
    return 0;
}

void CChatToolBar::SendToOwner(const CString& text, WPARAM kind)
{
    if (!m_pOwner)
        return;
    // SendMessage returns only after the owner has handled the text. A handler that needs it later
    // must copy it, since the next send overwrites m_sentText.
    m_sentText = text;
    m_pOwner->SendMessage(WM_CHAT_INSERT_TEXT, kind, reinterpret_cast<LPARAM>(m_sentText.GetString()));
}

void CChatToolBar::OnColourBar()
{
    CloseFacePicker();
    // No bars loaded: nothing to send.
    const auto text = ColourBarText(m_nColourBar, static_cast<int>(g_GlobalData.ColorBarNames.size()), m_style,
                                    [] { return std::rand(); });
    // Colour bars go out with kind 261, quick phrases with kind 0.
    if (text)
        SendToOwner(*text, 261);
}

BOOL CChatToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A control passes its window handle in lParam and an accelerator passes 1 in the high word,
    // so this test lets only menu-style commands through. The checks below run in order and the
    // first match wins.
    if (lParam == 0 && HIWORD(wParam) == 0) {
        if (const auto phrase = QuickPhraseForCommand(id, g_GlobalData.QuickWords)) {
            SendToOwner(*phrase, 0);
            return TRUE;
        }
        if (id == kQuickPhraseCustom) {
            EditQuickPhrases();
            return TRUE;
        }
        const int bars = static_cast<int>(g_GlobalData.ColorBarNames.size());
        // The index is the distance from the first id: with three bars, ids 10500 to 10502 are
        // accepted and 10501 means index 1. With no bars loaded the range is empty.
        if (id >= kColourBarFirst && id < kColourBarFirst + static_cast<UINT>(bars)) {
            m_nColourBar = ChooseColourBar(m_nColourBar, static_cast<int>(id - kColourBarFirst));
            // Stored in the shared choices too, so that bars created later start with this pick.
            g_ChatInputChoices.colourBar = m_nColourBar;
            return TRUE;
        }
        // Returns true only when the id was one of its settings, which it has then already changed
        // in place; all that remains is to save.
        if (FlipBlockSetting(id, g_GlobalData, g_GlobalData.BlockPropMessages)) {
            g_GlobalData.SaveSettingFlags();
            return TRUE;
        }
    }
    // Whatever was not claimed above, including the child buttons' clicks, goes on to the message
    // map.
    return CWnd::OnCommand(wParam, lParam);
}

void CChatToolBar::EditQuickPhrases()
{
    CDialogQuickWord dialog(this);
    dialog.SetOwner(GetParent());
    dialog.DoModal();
}

// ---- skin

void CChatToolBar::StyleCombo(CSkinComboBox& combo)
{
    if (combo.GetSafeHwnd())
        SetComboSkinColors(combo);
}

// Each reload tests for a window, since the games button can be absent by setting and the legend
// button by style. The final Invalidate repaints the background and caption, which no child
// control draws.
void CChatToolBar::ApplySkin()
{
    if (m_strip.GetSafeHwnd())
        LoadStrip();
    StyleCombo(m_target);
    if (m_label.GetSafeHwnd())
        m_label.SetTextColor(IsNew() ? RGB(126, 0, 137) : g_SkinManager.ItemTextColor);
    if (m_stopScroll.GetSafeHwnd())
        LoadButton(m_stopScroll, IsNew() ? u"chat_toolbar_btn2.bmp" : u"chat_toolbar_btn.bmp", 7);
    if (m_games.GetSafeHwnd())
        LoadButton(m_games, IsNew() ? u"btn_game2.bmp" : u"btn_game.bmp", 4);
    if (m_legend.GetSafeHwnd())
        LoadButton(m_legend, u"btn_icon.bmp", 4);
    if (m_pGames && m_pGames->GetSafeHwnd())
        m_pGames->RefreshButtons();
    Invalidate();
}
