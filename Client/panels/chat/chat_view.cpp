/*
 * Builds the chat area's child windows, lays them out, and hands records from the room to line
 * builders, which write into two HTML panes. A record arrives by window message or direct call;
 * the method checks that its target pane is open, lets a builder in m_lines write the line, and in
 * several cases reveals a hidden private pane afterwards. Free geometry functions compute the
 * rectangles and the code here only moves windows to them, keeping the private pane's height and
 * the popups' screen rectangles as shared state. The host must be bound before the window is
 * created, because the children are built during creation. A clock, the gift queue, the hover
 * popup and the timed notice each run on a timer with its own slot.
 */
#include "chat_view_lines.h"

#include "chat_dispatcher.h"
#include "chat_documents.h"
#include "chat_escape.h"
#include "chat_msg_record.h"
#include "chat_program_context.h"
#include "chat_record_routing.h"
#include "chat_records.h"
#include "chat_sender.h"
#include "chat_view_geometry.h"
#include "ctl_color.h"
#include "dc_scopes.h"
#include "text_utils.h"
#include "enter_line_builder.h"
#include "flash_object_line.h"
#include "gift_line_builder.h"
#include "gift_notice_record.h"
#include "gift_queue.h"
#include "global_data.h"
#include "horn_line_builder.h"
#include "html_messages.h"
#include "notice_line_builder.h"
#include "room_user_text.h"
#include "skin_manager.h"
#include "temp_notice_builder.h"
#include "user_rights.h"
#include "wnd_pop_game_bar.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CChatView, CWnd)

namespace {

constexpr COLORREF kNoticeRose = RGB(0xFF, 0x64, 0x64);
constexpr COLORREF kChatNoticeRed = RGB(0xFF, 0x41, 0x28);
constexpr int kControlAreaHeight = 83;
constexpr int kMicColumn = kMicColumnWidth;

// The folder is appended straight to AppPath, so AppPath has to end with a separator.
CString SkinPath(const char16_t* name) { return g_GlobalData.AppPath + u"Skins\\CorvixClient\\Main\\" + name; }

} // namespace

// Button and menu commands arrive by id and custom messages by number. The -158 entry is cast
// because notification codes are unsigned, so a negative code has to wrap the same way on both
// sides to match.
BEGIN_MESSAGE_MAP(CChatView, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_INITMENUPOPUP()
    ON_NOTIFY(HTML_PANE_MOUSE, kPublicPaneId, OnPaneNotify)
    ON_NOTIFY(HTML_PANE_MOUSE, kPrivatePaneId, OnPaneNotify)
    ON_NOTIFY(NM_RETURN, IDC_CHAT_INPUT, OnInputReturn)
    ON_NOTIFY(NM_CLICK, IDC_CHAT_HOOKED, OnHookedClickMsg)
    ON_NOTIFY(static_cast<UINT>(-158), IDC_CHAT_HOOKED, OnHooked158Msg)
    ON_COMMAND(ID_CHAT_AUTO_SCROLL, ToggleAutoScrollCommand)
    ON_COMMAND(ID_CHAT_NOTIFY_ROOM, OnNotifyRoomCommand)
    ON_COMMAND(IDC_CHAT_SEND, OnSend)
    ON_COMMAND(ID_CHAT_NOTHING, OnNothing)
    ON_COMMAND(kCmdMicQueue, OnMicButton)
    ON_COMMAND(kCmdPublicSeat, OnTakePublicSeat)
    ON_COMMAND(kCmdPrivateMicVip, OnPrivateMicUp)
    ON_COMMAND(kCmdPrivateMicConsent, OnPrivateMicConsent)
    ON_COMMAND(kCmdMicMenu, ShowMicMenu)
    ON_COMMAND(kCmdSendModeMenu, ShowSendModeMenu)
    ON_COMMAND(ID_CHAT_HORN, OnHornCommand)
    ON_COMMAND(kCmdChatMode, OnChatModeCommand)
    ON_COMMAND(kCmdNoticeMode, OnNoticeModeCommand)
    ON_MESSAGE(WM_FACE_PICKED, OnFacePicked)
    ON_MESSAGE(WM_SPLITTER_MOVED, OnSplitterMoved)
    ON_MESSAGE(WM_USER + 2, OnUser2)
    ON_MESSAGE(WM_WEB_PAGE_EVENT, OnWebPageEvent)
    ON_MESSAGE(WM_USER + 401, OnUser401)
    ON_MESSAGE(WM_PRIVATE_MIC_NOTICE, OnChatMessage)
    ON_MESSAGE(WM_BROADCAST_LINE, OnBroadcastMessage)
    ON_MESSAGE(WM_CLEAR_PRIVATE_PANE, ClearPrivatePane)
    ON_MESSAGE(WM_USER_CONTEXT_MENU, OnPickUser)
    ON_MESSAGE(WM_CHAT_ALT_ENTER, OnAltEnter)
    ON_MESSAGE(WM_CHAT_INPUT_TEXT, OnInputLimit)
    ON_MESSAGE(WM_HTML_PANE_CLEARED, OnPaneClearedMsg)
    ON_MESSAGE(WM_CHAT_INSERT_TEXT, OnInsertText)
    ON_MESSAGE(WM_CHAT_FORMAT_CHANGED, OnChatFormatChanged)
    ON_MESSAGE(WM_CHAT_FILTER_CHANGED, OnChangeState)
    ON_MESSAGE(WM_AWARD_WND_CLOSED, OnAwardWndClosed)
END_MESSAGE_MAP()

CChatView::CChatView() : m_lines(std::make_unique<Lines>(*this)) {}

// The view owns the splitter, the face images, the band bitmap and the award strip through raw
// handles and pointers. The splitter and the strip may be null, which delete accepts.
CChatView::~CChatView()
{
    delete m_pSplitter;
    delete m_pFaceImages;
    if (m_hMicBand)
        ::DeleteObject(m_hMicBand);
    // The strip's window goes before its object, and the global pointer is cleared only if it
    // names this strip, so an entry belonging to another view survives.
    if (m_pAwardWnd) {
        if (m_pAwardWnd->GetSafeHwnd())
            m_pAwardWnd->DestroyWindow();
        if (g_pCurrentAwardWnd == m_pAwardWnd)
            g_pCurrentAwardWnd = nullptr;
        delete m_pAwardWnd;
    }
}

BOOL CChatView::Create(LPCWSTR name, DWORD style, const RECT& rect, IChatViewHost* room, UINT id)
{
    // The host is bound first because CWnd::Create sends WM_CREATE before it returns, so OnCreate
    // and the children it makes already find the room in place.
    SetRoomWindow(room);
    CWnd* parent = room ? room->RoomWindow() : nullptr;
    return CWnd::Create(nullptr, name, style, rect, parent, id);
}

// Keeps the three holders of the host in step: the view, the line builders and the tool bar's
// adapter. With a null room the tool bar gets null rather than an adapter that has no host behind
// it.
void CChatView::SetRoomWindow(IChatViewHost* room)
{
    m_pRoom = room;
    m_lines->Bind(room);
    m_toolBarRoom.SetHost(room);
    m_toolBar.SetRoomWindow(room ? &m_toolBarRoom : nullptr);
}

// Creation: children in order, then the timers.
int CChatView::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 from WM_CREATE makes the window creation itself fail.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // PaintFrame fills the whole client area, so without child clipping each repaint would draw
    // over the panes and buttons.
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    m_pFaceImages = new CImageList;
    if (m_pFaceImages->Create(19, 19, ILC_COLOR24 | ILC_MASK, 19, 1)) {
        CBitmap faces;
        faces.Attach(g_SkinManager.LoadBitmap(SkinPath(u"room_icon_face.bmp"), kSkinKey));
        // White pixels become the transparent mask. The image list copies the bitmap, so the
        // CBitmap may delete the loaded handle when it leaves scope.
        if (faces.GetSafeHandle())
            m_pFaceImages->Add(&faces, RGB(0xFF, 0xFF, 0xFF));
    }
    // Null when creation failed, which is why uses of m_pSplitter test it first.
    m_pSplitter = CreateSplitter();
    if (m_goldenEgg.Create(this)) {
        m_goldenEgg.ModifyStyle(0, 0x100);
        m_goldenEgg.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (m_aboutMe.Create(this)) {
        m_aboutMe.ShowWindow(SW_HIDE);
        m_aboutMe.m_bFlag = 0;
        m_aboutMe.SetBkColor(RGB(0xF0, 0xF8, 0xFF));
        // The popup starts hidden though its timer runs; the first tick that finds the pointer
        // outside m_rcHover stops the timer again.
        if (!m_nHoverTimer)
            StartTimer(kHoverTimer, kHoverPeriod, m_nHoverTimer);
    }
    LoadDocumentTemplate();
    CreateSendButton();
    // Has to follow CreateSendButton, which makes the mic button: the skin step skips a button
    // that has no window yet.
    ApplyMicButtonSkin();
    StartTimer(kClockTimer, kClockPeriod, m_nClockTimer);
    return 0;
}

// The caller takes ownership of the returned bar. It is freed here only when its window could not
// be made.
CSplitterBar* CChatView::CreateSplitter()
{
    auto* splitter = new CSplitterBar;
    if (!splitter->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 2), this, IDC_CHAT_SPLITTER, CSplitterBar::kHorizontal)) {
        delete splitter;
        return nullptr;
    }
    splitter->SetBkColor(g_SkinManager.PanelColor);
    splitter->SetBorder(g_SkinManager.LineColor, TRUE);
    return splitter;
}

// Creates both panes and gives each its opening page. The rectangles are only starting values,
// replaced by LayoutPanes.
void CChatView::LoadDocumentTemplate()
{
    // A pane taller than this empties itself, so a busy room's page stays small.
    constexpr int kPaneSizeLimit = 5000;
    if (m_publicPane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), this, kPublicPaneId)) {
        m_publicPane.m_nSizeLimit = kPaneSizeLimit;
        m_publicPane.AppendHtml(PublicChatDocument(), 1);
    }
    if (m_privatePane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 300, 200), this, kPrivatePaneId)) {
        m_privatePane.m_nSizeLimit = kPaneSizeLimit;
        m_privatePane.AppendHtml(PrivateChatDocument(), 1);
    }
}

// Creates all the controls below the panes, not just the send button. The sizes of the send, mode
// and mic buttons matter later, since the layout reads each one's current width and height back
// from its window.
void CChatView::CreateSendButton()
{
    if (m_sendButton.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 50, 35), this, IDC_CHAT_SEND)) {
        m_sendButton.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        m_sendButton.m_bExtendedRows = 1;
        m_sendButton.SetToggleMode(1);
        m_sendButton.SetToggle(0);
        m_sendButton.SetBkColor(g_SkinManager.ButtonBackColor);
        m_sendButton.SetBitmap(g_SkinManager.LoadBitmap(SkinPath(u"send_btn.bmp"), kSkinKey), kSkinKey, 7);
    }
    if (m_sendModeButton.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 18, 35), this, IDC_CHAT_SEND_MODE)) {
        m_sendModeButton.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        m_sendModeButton.SetBkColor(g_SkinManager.ButtonBackColor);
        m_sendModeButton.SetBitmap(g_SkinManager.LoadBitmap(SkinPath(u"send_btn_change.bmp"), kSkinKey), kSkinKey, 4);
    }
    m_toolBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, kToolBarRowHeight), this, IDC_CHAT_TOOLBAR);
    // The mic button sends the mic command to the view like the room's
    // other mic buttons.
    if (m_micButton.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 64, 26), this, kCmdMicMenu)) {
        m_micButton.m_bExtendedRows = 1;
        m_micButton.SetToggleMode(1);
        m_micButton.SetToolTipText(u"排麦");
    }
    if (m_input.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, CRect(0, 0, 200, 55), this,
                       IDC_CHAT_INPUT)) {
        m_input.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        m_input.LimitText(150);
        m_input.SetMaxLines(5);
        // FALSE selects the given white instead of the system window colour.
        m_input.SetBackgroundColor(FALSE, RGB(0xFF, 0xFF, 0xFF));
        ApplyInputFormat(m_input);
    }
}

void CChatView::ApplyMicButtonSkin()
{
    // Runs at creation and again on each skin change, so the previous band must be released before
    // its handle is overwritten or it would leak.
    if (m_hMicBand)
        ::DeleteObject(m_hMicBand);
    m_hMicBand = g_SkinManager.LoadBitmap(SkinPath(u"mgr_bar_bk.bmp"), kSkinKey);
    if (m_micButton.GetSafeHwnd()) {
        m_micButton.SetBkColor(g_SkinManager.ButtonBackColor);
        m_micButton.SetBitmap(g_SkinManager.LoadBitmap(SkinPath(u"mgr_bar_001.bmp"), kSkinKey), kSkinKey, 7);
    }
}

// Can be called before the window exists: each step tests for its own window or object.
void CChatView::ApplySkin()
{
    ApplyMicButtonSkin();
    if (m_pSplitter) {
        m_pSplitter->SetBkColor(g_SkinManager.PanelColor);
        m_pSplitter->SetBorder(g_SkinManager.LineColor, TRUE);
    }
    // No erase is requested because PaintFrame covers the whole client area itself and
    // WM_ERASEBKGND does nothing here.
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

COLORREF CChatView::GetBackColor() { return RGB(0xFF, 0xFF, 0xFF); }

void CChatView::GetInnerRect(RECT* rect) const
{
    CRect rc;
    GetClientRect(&rc);
    // Leaves out the one-pixel border that PaintFrame draws, so no child covers it.
    rc.DeflateRect(1, 1);
    *rect = rc;
}

void CChatView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A resize forces the layout and carries no splitter movement.
    LayoutChildren(1, 0);
}

// Takes client coordinates, turns them into the screen coordinates the popups use, then moves and
// shows or hides the popup in one call without taking the focus from the input box.
void CChatView::PlacePopup(CWnd& popup, const RECT& clientRect, bool show)
{
    if (!popup.GetSafeHwnd())
        return;
    CRect screen(clientRect);
    ClientToScreen(&screen);
    popup.SetWindowPos(nullptr, screen.left, screen.top, screen.Width(), screen.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// Returns true when the geometry reports a change, which tells OnSplitterMoved whether to redraw.
// The parameter order is delta then force, the reverse of LayoutChildren.
bool CChatView::LayoutPanes(int left, int top, int right, int bottom, int delta, int force)
{
    PaneSizes sizes{m_nPrivateHeight, m_nPrivateMinHeight, m_bPrivateVisible != 0};
    // The leading :: picks the free geometry function; without it the name would resolve to this
    // method.
    const PaneLayout layout = ::LayoutPanes(RECT{left, top, right, bottom}, sizes, delta, force != 0);
    m_nPrivateHeight = layout.privateHeight;
    if (!layout.changed)
        return false;
    // The layout can change without yielding rectangles to use. The height is kept, no window is
    // moved, and the caller still hears of a change.
    if (!layout.placed)
        return true;
    auto move = [](CWnd& window, const RECT& r) {
        if (window.GetSafeHwnd())
            window.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    move(m_publicPane, layout.publicPane);
    if (!m_bPrivateVisible) {
        // Keeps the newest line in view after the move. With the private pane hidden, the
        // splitter, the private pane and the popups are left where they are.
        m_publicPane.ScrollToEnd();
        return true;
    }
    if (m_pSplitter)
        move(*m_pSplitter, layout.splitter);
    move(m_privatePane, layout.privatePane);
    m_privatePane.ScrollToEnd();
    PlacePopup(m_goldenEgg, layout.goldenEgg, true);
    m_rcAboutMe = layout.aboutMe;
    // Stored in screen coordinates because the hover check compares against GetCursorPos, which
    // reports screen positions.
    ClientToScreen(&m_rcAboutMe);
    m_rcHover = layout.hover;
    ClientToScreen(&m_rcHover);
    // Placed but kept hidden: only UpdateHover shows this popup, whereas the other one appears
    // with the private pane.
    PlacePopup(m_aboutMe, layout.aboutMe, false);
    return true;
}

// Places the panes first, then the tool bar, mic button, input box, send button and mode button.
// The result is always 1.
int CChatView::LayoutChildren(int force, int delta)
{
    CRect inner;
    GetInnerRect(&inner);
    LayoutPanes(inner.left, inner.top, inner.right, inner.bottom, delta, force);
    // Without a mic button the reserved column is 0, so no width is set aside for it.
    const ControlLayout controls = LayoutControls(inner, kControlAreaHeight, m_micButton.GetSafeHwnd() ? kMicColumn : 0);
    auto move = [](CWnd& window, const RECT& r) {
        if (window.GetSafeHwnd())
            window.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    move(m_toolBar, controls.toolBar);
    CenterMicButton(controls.inputBand);
    move(m_input, controls.inputBox);
    const RECT& box = controls.inputBox;
    if (box.bottom > box.top && m_sendButton.GetSafeHwnd()) {
        CRect own;
        m_sendButton.GetWindowRect(&own);
        // The send button starts 5 pixels right of the input box and keeps its own size: a box
        // ending at x 200 asks for x 205.
        const RECT send = PlaceBesides(box.right + 5, box.top, box.bottom, own.Width(), own.Height());
        move(m_sendButton, send);
        // The mode button sits flush against the send button's right edge, so it is placed only
        // when the send button got a non-empty rectangle.
        if (send.bottom > send.top && m_sendModeButton.GetSafeHwnd()) {
            CRect mode;
            m_sendModeButton.GetWindowRect(&mode);
            move(m_sendModeButton, PlaceBesides(send.right, send.top, send.bottom, mode.Width(), mode.Height()));
        }
    }
    return 1;
}

// Centres the button in the given rectangle using its present size, so a button resized elsewhere
// keeps that size.
void CChatView::CenterMicButton(const RECT& rect)
{
    if (!m_micButton.GetSafeHwnd())
        return;
    CRect own;
    m_micButton.GetWindowRect(&own);
    const RECT r = ::CenterMicButton(rect, own.Width(), own.Height());
    m_micButton.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Recomputes only the hover area and the popup tied to it, moving no pane. Both are kept in screen
// coordinates, which go stale when the room window moves without being resized.
void CChatView::LayoutTitleButton()
{
    if (!m_bPrivateVisible)
        return;
    CRect inner;
    GetInnerRect(&inner);
    // Zero distance with force on asks for the current layout again; the height it returns is not
    // stored.
    const PaneLayout layout = ::LayoutPanes(inner, PaneSizes{m_nPrivateHeight, m_nPrivateMinHeight, true}, 0, true);
    if (!layout.popupsPlaced)
        return;
    m_rcAboutMe = layout.aboutMe;
    ClientToScreen(&m_rcAboutMe);
    m_rcHover = layout.hover;
    ClientToScreen(&m_rcHover);
    PlacePopup(m_aboutMe, layout.aboutMe, false);
}

LRESULT CChatView::OnSplitterMoved(WPARAM id, LPARAM notify)
{
    if (id != IDC_CHAT_SPLITTER || !notify)
        return 0;
    const auto* moved = reinterpret_cast<const SplitterNotify*>(notify);
    CRect inner;
    GetInnerRect(&inner);
    // The drag distance goes in as delta without force, so a drag that changes nothing, such as
    // one at a limit, skips the redraw. Otherwise the view and its children repaint at once to
    // keep up with the mouse.
    if (LayoutPanes(inner.left, inner.top, inner.right, inner.bottom, moved->distance, 0))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
}

void CChatView::TogglePrivatePane(int notifyToolBar)
{
    // Flipped before the layout below, which reads this flag to decide whether the private pane
    // gets any room.
    m_bPrivateVisible = m_bPrivateVisible ? 0 : 1;
    const int show = m_bPrivateVisible ? SW_SHOW : SW_HIDE;
    if (m_privatePane.GetSafeHwnd())
        m_privatePane.ShowWindow(show);
    if (m_pSplitter && m_pSplitter->GetSafeHwnd())
        m_pSplitter->ShowWindow(show);
    // The popups are positioned separately from the pane they lie over, so hiding the pane does
    // not hide them. When the pane returns, LayoutPanes shows the first again and the hover check
    // the second.
    if (!m_bPrivateVisible) {
        if (m_goldenEgg.GetSafeHwnd())
            m_goldenEgg.ShowWindow(SW_HIDE);
        if (m_aboutMe.GetSafeHwnd())
            m_aboutMe.ShowWindow(SW_HIDE);
    }
    CRect inner;
    GetInnerRect(&inner);
    LayoutPanes(inner.left, inner.top, inner.right, inner.bottom, 0, 1);
    m_toolBar.SetPaneState(m_bPrivateVisible);
    if (notifyToolBar)
        m_toolBar.OnPaneStateChanged();
}

// Only ever reveals the pane, never hides it, so line methods can call it after each line. A flag
// of 0 leaves the tool bar with the state the toggle gave it.
void CChatView::ShowPrivatePane(int flag)
{
    if (!m_bPrivateVisible)
        TogglePrivatePane(0);
    if (flag && m_toolBar.GetSafeHwnd())
        m_toolBar.SetPaneState(flag);
}

void CChatView::PaintFrame()
{
    // Must be constructed even if little is drawn: it validates the dirty region, and without that
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetBackColor());
    dc.Draw3dRect(&rc, g_SkinManager.LineColor, g_SkinManager.LineColor);
    // A 58-pixel strip just inside the border: with a client height of 400 it runs from y 341 to
    // 399.
    CRect band(rc.left + 1, rc.bottom - 59, rc.right - 1, rc.bottom - 1);
    dc.FillSolidRect(&band, g_SkinManager.PanelColor);
}

HBRUSH CChatView::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX)
        return PopupCtlColorBrush(dc, window, ctlColor);
    return CWnd::OnCtlColor(dc, window, ctlColor);
}

// Escape is swallowed as a key only: other messages carry 27 in wParam too.
BOOL CChatView::PreTranslateMessage(MSG* msg)
{
    const bool key = msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR;
    if (key && msg->wParam == VK_ESCAPE)
        return TRUE;
    // Mouse moves over the panes and buttons go to those children, so they are watched here,
    // before dispatch. Moves over other windows are missed, which the hover timer makes up for.
    if (msg->message == WM_MOUSEMOVE && m_aboutMe.GetSafeHwnd()) {
        POINT screen;
        ::GetCursorPos(&screen);
        UpdateHover(screen);
    }
    return CWnd::PreTranslateMessage(msg);
}

// Shows the popup while the pointer is in the hover area and restarts the polling timer if it had
// stopped; anywhere else the popup is hidden at once.
void CChatView::UpdateHover(POINT screen)
{
    if (!m_aboutMe.GetSafeHwnd())
        return;
    if (m_bPrivateVisible && RectContains(m_rcHover, screen)) {
        if (!m_nHoverTimer)
            StartTimer(kHoverTimer, kHoverPeriod, m_nHoverTimer);
        m_aboutMe.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        m_aboutMe.ShowWindow(SW_HIDE);
    }
}

// The slot holds the id plus one, so that the clock, whose id is 0, still reads as running: clock
// 0 gives slot 1, hover 10 gives slot 11. A slot of 0 means stopped or failed to start.
void CChatView::StartTimer(UINT_PTR id, UINT period, UINT_PTR& slot)
{
    if (GetSafeHwnd())
        slot = SetTimer(id, period) ? id + 1 : 0;
}

// Takes the one off again to get the timer id. Clearing the slot makes a second call harmless.
void CChatView::StopTimer(UINT_PTR& slot)
{
    if (slot && GetSafeHwnd())
        KillTimer(slot - 1);
    slot = 0;
}

// Called from OnDestroy, while the window handle that the timers belong to is still valid.
void CChatView::KillTimers()
{
    StopTimer(m_nClockTimer);
    StopTimer(m_nGiftTimer);
    StopTimer(m_nTimedNoticeTimer);
    StopTimer(m_nHoverTimer);
}

void CChatView::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kClockTimer: m_lines->sender.Tick(); break;
    // The queue is ticked even when the public pane is closed; it then receives null in place of a
    // pane.
    case kGiftTimer: m_lines->queue.Tick(m_lines->gifts, m_lines->publicPane.Open() ? &m_lines->publicPane : nullptr); break;
    case kHoverTimer: {
        POINT screen;
        ::GetCursorPos(&screen);
        // Polling catches a pointer that left for another window, which sends this view no mouse
        // move. The timer stops itself here and UpdateHover starts it again.
        if (m_aboutMe.GetSafeHwnd() && !RectContains(m_rcHover, screen)) {
            StopTimer(m_nHoverTimer);
            m_aboutMe.ShowWindow(SW_HIDE);
        }
        break;
    }
    case kTimedNoticeTimer:
        // The notice is skipped for this period when NoChargeMsg is set; the timer itself keeps
        // running.
        if (!g_GlobalData.NoChargeMsg && m_lines->publicPane.Open())
            m_lines->temp.AddTimedNoticePicture(m_lines->publicPane);
        break;
    }
    Default();
}

int CChatView::GetSpeakingClock() const { return m_lines->sender.SpeakingCounter(); }
const CString& CChatView::GetTimedNoticePart1() const { return m_lines->state.timed.picture; }
const CString& CChatView::GetTimedNoticePart2() const { return m_lines->state.timed.text; }
const CString& CChatView::GetTimedNoticePart3() const { return m_lines->state.timed.second; }
int CChatView::OthersVisible() const { return static_cast<int>(m_lines->state.othersVisible); }

// The page's own onclick links must keep working: nothing is stopped.
void CChatView::OnPaneNotify(NMHDR*, LRESULT* result) { *result = 0; }

// ---- lines from the room window

LRESULT CChatView::OnChatMessage(WPARAM wParam, LPARAM lParam)
{
    // The dispatcher interprets both parameters and writes the lines. The view only acts on the
    // returned request to reveal the private pane and passes the result back.
    const ChatDispatchResult result = m_lines->dispatcher.OnChatMessage(static_cast<unsigned>(wParam),
                                                                         reinterpret_cast<const void*>(lParam));
    if (result.showPrivatePane)
        ShowPrivatePane(0);
    return result.result;
}

// Direct-call form for a chat record: wParam 0 selects that record type. Returns 0 for a null
// record or before the public pane exists.
int CChatView::OnChatMessageIfOpen(const void* record)
{
    if (!m_publicPane.GetSafeHwnd() || !record)
        return 0;
    return static_cast<int>(OnChatMessage(0, reinterpret_cast<LPARAM>(record)));
}

void CChatView::AddMsgRecord(const ChatMsgRecord* record)
{
    // Either pane may be passed as null when it is not open. A true result means the private pane
    // should be revealed.
    if (AddViewMsgRecord(m_lines->notices, m_lines->publicPane.Open() ? &m_lines->publicPane : nullptr,
                         m_lines->privatePane.Open() ? &m_lines->privatePane : nullptr, record))
        ShowPrivatePane(0);
}

void CChatView::AddMsgRecordIfOpen(const ChatMsgRecord& record)
{
    if (m_privatePane.GetSafeHwnd())
        AddMsgRecord(&record);
}

void CChatView::AddChatNotice(const ChatMsgRecord* record)
{
    // Records of any kind but 4 are ignored, as are null ones, so callers need not sort them
    // first.
    if (!record || record->kind != 4 || !m_privatePane.GetSafeHwnd())
        return;
    m_lines->notices.AddNoticeLine(m_lines->privatePane, GetChatMsgText(*record), kChatNoticeRed, nullptr, 0, 4, 0, 0);
    ShowPrivatePane(0);
}

void CChatView::AddKind4RecordIfOpen(const ChatMsgRecord& record)
{
    if (m_privatePane.GetSafeHwnd())
        AddChatNotice(&record);
}

void CChatView::QueueGiftLines(const GiftNotice& notice, LONG base)
{
    // A closed public pane does not stop the notice from reaching the queue; the pane is simply
    // passed as null.
    m_lines->queue.QueueGiftLines(m_lines->gifts, m_lines->publicPane.Open() ? &m_lines->publicPane : nullptr, notice, base);
}

void CChatView::AddGiftLineDefault(const GiftNotice& notice)
{
    if (m_lines->publicPane.Open())
        m_lines->gifts.AddGiftLineEx(m_lines->publicPane, 0, notice, nullptr);
}

void CChatView::AddGiftLine(const GiftNotice& notice)
{
    if (m_lines->publicPane.Open())
        m_lines->gifts.AddGiftLine(m_lines->publicPane, notice);
}

// System broadcasts and manager horns go into the private pane.
void CChatView::AddHornMessage(const HornNoticeRecord& horn)
{
    // The open check comes first, so the builder is never given a closed pane. The pane is
    // revealed only if the builder reports true.
    if (m_lines->privatePane.Open() &&
        m_lines->horns.AddHornMessage(m_lines->privatePane, horn.kind, HornNoticeText(horn), horn.source))
        ShowPrivatePane(0);
}

void CChatView::AddFlashLine(const CString& height, const CString& width, const CString& url)
{
    // Stored before the pane check, so the game's settings are kept even when no line can be
    // written. The order is URL, width, height, the reverse of the parameters.
    m_strGameText[0] = url;
    m_strGameText[1] = width;
    m_strGameText[2] = height;
    if (m_lines->publicPane.Open())
        WriteRoomGameLine(m_lines->publicPane, height, width, url);
}

void CChatView::AddCarEntranceLine(const CarEntranceRecord* record)
{
    if (m_lines->publicPane.Open())
        m_lines->tips.AddCarEntranceLine(m_lines->publicPane, record);
}

// Unlike notices and horns, a tip does not call ShowPrivatePane, so a pane the user has hidden
// stays hidden.
void CChatView::AddTipLine(const CString& text, const CString& relayText)
{
    if (m_lines->privatePane.Open())
        m_lines->tips.AddTipLine(m_lines->privatePane, text, relayText);
}

void CChatView::AddRelayTip(const CString& html)
{
    if (m_lines->privatePane.Open())
        m_lines->tips.AddRelayTip(m_lines->privatePane, html);
}

void CChatView::AddPlainTip(const CString& html)
{
    if (m_lines->privatePane.Open())
        m_lines->tips.AddPlainTip(m_lines->privatePane, html);
}

void CChatView::AddPackageGiftLine(const PackageGift& gift)
{
    if (m_lines->publicPane.Open())
        m_lines->tips.AddPackageGiftLine(m_lines->publicPane, gift);
}

void CChatView::AddTimesTipLine(const CString& giftText, int hits10, int hits50, int hits100, int coupons)
{
    if (m_lines->privatePane.Open())
        m_lines->tips.AddTimesTipLine(m_lines->privatePane, giftText, hits10, hits50, hits100, coupons);
}

LRESULT CChatView::OnBroadcastMessage(WPARAM, LPARAM gift)
{
    const void* record = reinterpret_cast<const void*>(gift);
    if (!record || !m_lines->privatePane.Open())
        return 0;
    GiftNotice notice;
    // The record carries no length argument, so its size is worked out from the record itself. One
    // that cannot be read adds nothing. The private pane is required, the public one optional.
    if (ReadGiftNotice(record, BroadcastLineSize(record), notice))
        m_lines->gifts.AddBroadcastLine(m_lines->privatePane, m_lines->publicPane.Open() ? &m_lines->publicPane : nullptr,
                                        notice);
    return 0;
}

void CChatView::AddPrivatePaneNotice(const CString& text, COLORREF colour, int flag, int kind)
{
    if (!m_lines->privatePane.Open())
        return;
    m_lines->notices.AddNoticeLine(m_lines->privatePane, text, colour, nullptr, flag, kind, 0, 0);
    ShowPrivatePane(0);
}

void CChatView::SaveQuickReplyDone(int ok)
{
    // COLORREF keeps blue in the high byte, so 0x6464FF is red FF, green 64, blue 64, the same
    // colour as kNoticeRose.
    AddPrivatePaneNotice(ok ? u"恭喜您，设置快速回复信息成功！" : u"对不起，设置快速回复信息不能为空，将替换为默认设置！",
                         0x6464FF, 0, -1);
}

void CChatView::ClearPanes()
{
    if (m_publicPane.GetSafeHwnd())
        m_publicPane.ClearContent(TRUE);
    if (m_privatePane.GetSafeHwnd())
        m_privatePane.ClearContent(TRUE);
    m_toolBar.HideGamesPopup();
    // Written after both panes are cleared, or it would be wiped with the rest. It takes the same
    // path as any other record.
    const ChatMsgRecord promotion = MakePromotionRecord();
    AddMsgRecord(&promotion);
}

// Differs from ClearPanes in passing FALSE and in writing nothing afterwards.
void CChatView::ResetPanes()
{
    if (m_publicPane.GetSafeHwnd())
        m_publicPane.ClearContent(FALSE);
    if (m_privatePane.GetSafeHwnd())
        m_privatePane.ClearContent(FALSE);
}

LRESULT CChatView::ClearPrivatePane(WPARAM, LPARAM)
{
    if (m_privatePane.GetSafeHwnd())
        m_privatePane.ClearContent(TRUE);
    return 0;
}

// The view keeps its timed notice in the private pane: written again there
// once that pane was emptied.
LRESULT CChatView::OnPaneCleared(WPARAM, LPARAM pane)
{
    // The pane's address is only compared, never dereferenced. A cleared public pane needs nothing
    // here.
    if (reinterpret_cast<CHtmlDisplayWnd*>(pane) == &m_privatePane && m_lines->privatePane.Open())
        m_lines->temp.OnPaneCleared(m_lines->privatePane);
    return 0;
}

// Besides emptying the gift queue it sets the tool bar's target back to everyone, with user id 0.
void CChatView::ClearPendingLines()
{
    m_lines->queue.Clear();
    if (m_toolBar.GetSafeHwnd())
        m_toolBar.SetTarget(u"所有人", 0);
}

LRESULT CChatView::OnChangeState(WPARAM, LPARAM status)
{
    if (m_lines->privatePane.Open())
        ApplyChatFilter(m_lines->privatePane, static_cast<int>(status), m_lines->state.othersVisible);
    return 0;
}

void CChatView::ToggleAutoScroll()
{
    // Any value other than 1 becomes 1, and both panes get the same setting.
    m_bAutoScroll = m_bAutoScroll == 1 ? 0 : 1;
    m_publicPane.SetAutoScroll(m_bAutoScroll);
    m_privatePane.SetAutoScroll(m_bAutoScroll);
}

void CChatView::ShowFloatWnd(int show)
{
    if (!m_goldenEgg.GetSafeHwnd())
        return;
    // The values are those of SW_SHOW (5) and SW_HIDE (0); others are ignored. Showing goes
    // through SetWindowPos so that the popup does not take the focus.
    if (show == 5)
        m_goldenEgg.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else if (show == 0)
        m_goldenEgg.ShowWindow(SW_HIDE);
}

void CChatView::BringInputPopupToTop()
{
    // Raises the games popup within the normal window order, without making it topmost or active.
    // There may be no popup.
    if (CWnd* games = m_toolBar.GetGamesPopup())
        games->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CChatView::NotifyInputBar() { m_toolBar.ReloadGames(); }

void CChatView::NotifyRoomWindow()
{
    if (m_pRoom)
        m_pRoom->NotifyRoomWindow();
}

// The partner is held twice, here and in the state the builders share, so both must change
// together.
void CChatView::SetPartnerId(int value)
{
    m_nPartnerId = value;
    m_lines->state.partner = value;
}

void CChatView::UnblockAutoReply(LONG userId) { m_lines->dispatcher.UnblockAutoReply(static_cast<DWORD>(userId)); }
void CChatView::BlockAutoReply(LONG userId)
{
    CChatDispatcher& dispatcher = m_lines->dispatcher;
    const DWORD id = static_cast<DWORD>(userId);
    // Leaving early for a user already blocked keeps the notice from being repeated.
    if (dispatcher.IsBlocked(id))
        return;
    // Blocked before the lookup, so the block holds even if the room does not know the user or the
    // public pane is closed.
    dispatcher.BlockAutoReply(id);
    RoomUserRecord user{};
    if (!m_pRoom || !m_pRoom->GetUser(id, user) || user.userId == 0 || !m_lines->publicPane.Open())
        return;
    // The name is escaped before it joins text bound for an HTML pane.
    const CString text(FormatText(u"您已屏蔽%s(%d)的自动回复消息,重新进入房间前将不再显示",
                                  EscapeHtml(RoomUserName(user)).GetString(), static_cast<int>(user.userId)));
    m_lines->notices.AddNoticeLine(m_lines->publicPane, text, kChatNoticeRed, nullptr, 0, -1, 0, 0);
}

void CChatView::SetSpeakingRules(int vipOnly, int registeredOnly, int intervalTicks)
{
    m_bVipOnly = vipOnly;
    m_bRegisteredOnly = registeredOnly;
    m_nSpeakingInterval = intervalTicks;
    // The flags are inverted: a set bit means the restriction is off. With vipOnly 1,
    // registeredOnly 0 and 50 ticks, the sender gets 0x10 and 10. Five 200 ms clock ticks make a
    // second, and the division drops any remainder.
    const DWORD flags = (vipOnly ? 0u : 0x01u) | (registeredOnly ? 0u : 0x10u);
    m_lines->sender.ApplyRoomChatSettings(flags, intervalTicks / 5);
}

void CChatView::MoveFloatWndWithParent(const RECT& now, const RECT& before) { MovePopupBy(m_goldenEgg, now, before, false); }

void CChatView::MovePopupWithParent(const RECT& now, const RECT& before)
{
    if (m_pAwardWnd)
        MovePopupBy(*m_pAwardWnd, now, before, true);
}

void CChatView::AddBannerLine(const RoomUserRecord& user, int kind)
{
    if (m_lines->privatePane.Open())
        m_lines->tips.AddBannerLine(m_lines->privatePane, user, kind);
}

// Later calls reuse the same strip. A minimized room gets null even if a strip exists, so callers
// then drop their record.
CDialogAttach* CChatView::OpenAwardWnd()
{
    if (!m_pRoom || m_pRoom->IsRoomMinimized())
        return nullptr;
    if (!m_pAwardWnd) {
        auto* award = new CDialogAttach(this);
        // On failure the member stays null, so the next award tries again.
        if (!award->Create()) {
            delete award;
            return nullptr;
        }
        award->SetTopWnd(m_pRoom->RoomWindow());
        award->SetOwnerWnd(this);
        // The lookup keeps the room pointer from this moment, so that room must outlive the strip;
        // a later SetRoomWindow does not change it.
        award->SetUserLookup([room = m_pRoom](LONG userId, CString& name) {
            RoomUserRecord user{};
            if (!room->GetUser(static_cast<DWORD>(userId), user))
                return false;
            name = FieldText(user.name);
            return true;
        });
        m_pAwardWnd = award;
        CRect client;
        GetClientRect(&client);
        // With the private pane hidden, the negative height cancels the splitter's thickness, so
        // the two add up to zero.
        CRect place = ViewAwardRect(client, m_bPrivateVisible ? m_nPrivateHeight : -kSplitterThickness);
        ClientToScreen(&place);
        award->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        award->Invalidate(FALSE);
    }
    return m_pAwardWnd;
}

void CChatView::ShowAwardList(const BYTE* record, size_t size)
{
    if (CDialogAttach* award = OpenAwardWnd())
        award->AddAwardList(record, size);
}

void CChatView::ShowAwardSummary(const BYTE* record, size_t size, const CString& text)
{
    if (CDialogAttach* award = OpenAwardWnd())
        award->AddAwardSummary(record, size, text);
}

// Frees the strip's window and object, so whoever sent the message must not touch the strip
// afterwards.
LRESULT CChatView::OnAwardWndClosed(WPARAM, LPARAM)
{
    if (m_pAwardWnd) {
        if (m_pAwardWnd->GetSafeHwnd())
            m_pAwardWnd->DestroyWindow();
        if (g_pCurrentAwardWnd == m_pAwardWnd)
            g_pCurrentAwardWnd = nullptr;
        delete m_pAwardWnd;
        // Back to null, so that OpenAwardWnd builds a fresh strip for the next award and the
        // destructor does not free this one twice.
        m_pAwardWnd = nullptr;
    }
    return 0;
}

// Returns false without a room; otherwise the result is the host's own.
bool CChatView::SendRawData(const void* data, int length, int kind) { return m_pRoom && m_pRoom->SendData(data, length, kind); }
