/*
 * Runs a small popup that offers a few gifts to the user on one mic seat of a room. OpenQuickGift
 * creates it on first use and shows it by the cursor; Create builds the gift list and the
 * controls, and Layout places them. m_gifts, m_radios and m_pictures run in parallel, so one index
 * names the same gift in all three. Clicks arrive in OnCommand: a picture moves the radio check,
 * and the send button passes the checked gift and the count text to SendQuickGift. Hiding keeps
 * the window for the next time.
 */
#include "quick_gift_wnd.h"

#include "combo_skin_colors.h"
#include "format_text.h"
#include "gift_choice.h"
#include "global_data.h"
#include "paths.h"
#include "program_resources.h"
#include "prop_list_layout.h"
#include "skin_manager.h"
#include "user_rights.h"

#include <algorithm>

namespace {

constexpr COLORREF kBack = RGB(241, 252, 255);
constexpr UINT kCloseBitmap = 236;
const char16_t* const kClassName = u"multi_tip";

bool RegisterPopupClass()
{
    WNDCLASSW info{};
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true; // the class exists: that is all it needs
    info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    info.lpszClassName = kClassName;
    return RegisterClassW(&info) != 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CQuickGiftPicture, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CQuickGiftPicture::Create(CWnd* parent, UINT id, const CString& picturePath)
{
    if (!FileExists(picturePath) || !m_picture.Load(picturePath))
        m_picture.Load(CSkinManager::SkinFolder() + u"DefaultProp_6.png");
    return CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 32, 32), parent, id);
}

void CQuickGiftPicture::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBack);
    if (m_picture.IsLoaded())
        m_picture.Render(&dc, 0, 0, client.Width(), client.Height());
}

void CQuickGiftPicture::OnLButtonUp(UINT, CPoint)
{
    // Imitates a static control's click notice: the parent gets it in OnCommand with this
    // picture's id in the low word, which is how the gift is found.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), STN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

BEGIN_MESSAGE_MAP(CQuickGiftWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQuickGiftWnd::~CQuickGiftWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CQuickGiftWnd::Create(CWnd* anchor, IGiftRoom* room, int seat)
{
    if (!anchor || !RegisterPopupClass())
        return FALSE;
    if (!CreateEx(0, kClassName, u"", WS_POPUP, 0, 0, m_nWidth, m_nHeight, anchor->GetSafeHwnd(), nullptr))
        return FALSE;
    m_pAnchor = anchor;
    m_nSeat = seat;
    m_pRoom = room;
    // The window already exists at this point, so after a failure here it is the destructor that
    // removes it.
    if (!room || !room->RoomWindow())
        return FALSE;
    m_gifts = QuickGifts([room](LONG id, PropInfo& out) { return room->GetPropInfo(id, out); });
    m_tooltip.Create(this);
    m_tooltip.SetMaxTipWidth(400);
    m_tooltip.Activate(TRUE);
    for (size_t i = 0; i < m_gifts.size(); ++i) {
        auto radio = std::make_unique<CButton>();
        radio->Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, CRect(0, 0, 15, 15), this,
                      kFirstRadio + static_cast<UINT>(i));
        radio->SetFont(&g_SkinManager.NormalFont);
        // The first radio starts checked, so Send finds a gift without a prior click.
        radio->SetCheck(i == 0 ? BST_CHECKED : BST_UNCHECKED);
        auto picture = std::make_unique<CQuickGiftPicture>();
        picture->Create(this, kFirstPicture + static_cast<UINT>(i), GetAppPath() + m_gifts[i].PICPATH);
        m_tooltip.AddTool(picture.get(),
                          CString(FormatText(u"%s(价格:%d)", m_gifts[i].Name, static_cast<int>(m_gifts[i].PRICEDOT))).GetString());
        m_radios.push_back(std::move(radio));
        m_pictures.push_back(std::move(picture));
    }
    m_close.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, kClose);
    // The program's own resource is tried first; the skin folder's file is used only when that
    // fails.
    if (!m_close.SetBitmapResource(kCloseBitmap, kSkinKey, 4))
        m_close.SetBitmap(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"tray_tip_close.bmp", kNoTint), kSkinKey, 4);
    m_close.SetBkColor(kBack);
    m_countBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(0, 0, 80, 50), this, kCountBox);
    SetComboSkinColors(m_countBox);
    m_countBox.SetFont(&g_SkinManager.NormalFont);
    for (const char16_t* count : {u"1", u"11", u"18", u"66", u"88", u"99", u"365", u"999"})
        m_countBox.AddString(count);
    // The box can be typed into, so this is only the starting text, and Send reads whatever stands
    // there.
    m_countBox.SetWindowText(u"1");
    m_giveLabel.Create(u"赠与:", WS_CHILD | WS_VISIBLE, CRect(0, 0, 35, 25), this, kGiveLabel);
    m_giveLabel.SetText(u"赠与:");
    m_giveLabel.SetBkColor(kBack);
    m_giveLabel.SetTextColor(g_SkinManager.ItemTextColor);
    // Created last of the controls: Layout tests this handle to know that the others exist too.
    m_send.Create(u"发送", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 40, 25), this, kSend);
    m_send.SetFont(&g_SkinManager.NormalFont);
    m_send.SetBkColor(kBack);
    Layout();
    return TRUE;
}

void CQuickGiftWnd::ShowAt(int x, int y, int)
{
    Hide(false);
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    // The min keeps the right edge on screen, and the outer max wins if the popup is wider than
    // the screen. With width 235 on a 1920 screen, x = 1900 becomes 1685.
    x = std::max(0, std::min(x, screenW - m_nWidth));
    y = std::max(0, std::min(y, screenH - m_nHeight));
    SetWindowPos(&CWnd::wndTop, x, y, m_nWidth, m_nHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Until the first show OnPaint draws only the border; from here on it fills the background
    // too.
    m_bFill = true;
    Layout();
    SetFocus();
}

void CQuickGiftWnd::Hide(bool checkCursor)
{
    if (!m_hWnd)
        return;
    // With checkCursor set, a pointer inside the window keeps it open; without it the window is
    // hidden regardless.
    if (checkCursor) {
        POINT cursor;
        CRect window;
        GetWindowRect(&window);
        if (::GetCursorPos(&cursor) && window.PtInRect(cursor))
            return;
    }
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

void CQuickGiftWnd::Layout()
{
    // A size message can arrive while CreateEx runs, before the controls exist, and is ignored
    // here; Create calls Layout itself at its end.
    if (!m_send.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int l = client.left, t = client.top;
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        // Four gifts to a row: index 5 is column 1, row 1, with its picture at 72, 80 and its
        // radio at 82, 120.
        const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
        m_pictures[i]->MoveWindow(l + 20 + 52 * column, t + 20 + 60 * row, 32, 32);
        m_radios[i]->MoveWindow(l + 30 + 52 * column, t + 60 + 60 * row, 15, 15);
    }
    CRect close;
    // This rectangle is in screen coordinates, so only its width and height are used.
    m_close.GetWindowRect(&close);
    m_close.MoveWindow(client.right - 20, t + 1, close.Width(), close.Height());
    // For a drop-down combo the height given here covers the opened list as well as the box.
    m_countBox.MoveWindow(l + 60, t + 145, 80, 50);
    m_countBox.ShowWindow(SW_SHOW);
    m_giveLabel.MoveWindow(l + 20, t + 145, 35, 25);
    m_send.MoveWindow(l + 160, t + 145, 40, 25);
}

void CQuickGiftWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    Layout();
}

void CQuickGiftWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_bFill)
        dc.FillSolidRect(&client, kBack);
    dc.Draw3dRect(&client, g_SkinManager.LineColor, g_SkinManager.LineColor);
}

HBRUSH CQuickGiftWnd::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    // The null brush lets the popup's own fill show behind the controls; as a stock object it
    // needs no deletion.
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CQuickGiftWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_bTracking) {
        // Windows ends the tracking once it has reported the leave, so it must be requested anew
        // each time. A failed request leaves the flag false, and the next move tries again.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hWnd, 10};
        m_bTracking = ::TrackMouseEvent(&track) != FALSE;
    }
    CWnd::OnMouseMove(flags, point);
}

void CQuickGiftWnd::OnMouseLeave()
{
    POINT cursor;
    CRect client;
    GetClientRect(&client);
    if (::GetCursorPos(&cursor)) {
        ScreenToClient(&cursor);
        // Moving onto a child control also counts as leaving this window. Only a pointer outside
        // the client starts the 500 ms wait, and any earlier timer is dropped so that the wait
        // begins afresh.
        if (!client.PtInRect(cursor)) {
            KillTimer(kHideTimer);
            SetTimer(kHideTimer, 500, nullptr);
        }
    }
    m_bTracking = false;
}

void CQuickGiftWnd::OnTimer(UINT_PTR id)
{
    if (id != kHideTimer)
        return CWnd::OnTimer(id);
    // Windows timers repeat, so this one is stopped to make the hide happen once.
    KillTimer(kHideTimer);
    Hide(false);
}

void CQuickGiftWnd::OnDestroy()
{
    KillTimer(kHideTimer);
    CWnd::OnDestroy();
}

void CQuickGiftWnd::CheckRadio(size_t index)
{
    // Auto radio buttons clear each other only when clicked; a check set from code has to clear
    // the others by hand.
    for (size_t i = 0; i < m_radios.size(); ++i)
        m_radios[i]->SetCheck(i == index ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CQuickGiftWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == kClose) {
        Hide(false);
        return TRUE;
    }
    if (id == kSend) {
        Send();
        return TRUE;
    }
    // Subtracting the first id gives the gift's index: kFirstPicture + 2 checks radio 2.
    if (id >= kFirstPicture && id < kFirstPicture + m_pictures.size()) {
        CheckRadio(id - kFirstPicture);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// The rules are the gift choice model's; the popup gives its boxes.
void CQuickGiftWnd::Send()
{
    // Hidden first, so the popup closes even when the gift is then refused or no room is set.
    Hide(false);
    if (!m_pRoom)
        return;
    // Adapts the room to the host interface for this one call. Requests without a place in the
    // popup do nothing, and both questions are answered no. It lives on the stack, so it must not
    // be kept past the call.
    class Host : public IGiftBarHost {
    public:
        explicit Host(IGiftRoom& room) : m_room(room) {}
        void ShowSystemText(const CString& text) override { m_room.ShowSystemText(text); }
        void ShowSystemMessage(const CString& text, int kind) override { m_room.ShowSystemMessage(text, kind); }
        void OpenPropDialog(LONG, LONG) override {}
        bool GetPropInfo(LONG propId, PropInfo& out) override { return m_room.GetPropInfo(propId, out); }
        bool GetRoomUser(LONG userId, CString& name) override { return m_room.GetRoomUser(userId, name); }
        std::vector<LONG> GetRoomUserIds() override { return {}; }
        void RemoveReceiver(LONG) override {}
        bool AskEveryone(const CString&) override { return false; }
        bool AskMoneyNotice(const CString&, const CString&, const CString&) override { return false; }
        void SendGift(const GiftRequestBytes& request, int flag) override { m_room.SendGift(request, flag); }
        void SendPackageRequest(const std::string&, LONG) override {}
        void OpenPackageHorn(int) override {}
        void OpenPackageFireworks(LONG, LONG) override {}
        long long Now() override { return g_GlobalData.Now(); }
        void OnTallyReset() override { g_GlobalData.ClearUserDatFile(); }

    private:
        IGiftRoom& m_room;
    } host(*m_pRoom);
    GiftBarState state;
    const HallUserRecord& own = g_GlobalData.CurrentUser;
    state.viewerId = own.userId;
    state.viewerName = own.nickName;
    state.money = own.dotMoney;
    m_countBox.GetWindowText(state.countText);
    // The records are shared through a pointer, so changes to them reach the global data directly,
    // while the week stamp is a copy.
    state.tally = {g_GlobalData.UserDatWeekStamp, &g_GlobalData.UserDatRecords};
    // Stays null when no radio is checked, and is passed on to SendQuickGift as such.
    const PropInfo* chosen = nullptr;
    for (size_t i = 0; i < m_radios.size() && !chosen; ++i)
        if (m_radios[i]->GetCheck() == BST_CHECKED)
            chosen = &m_gifts[i];
    // The seat's user is looked up at each send, not when the popup opens.
    SendQuickGift(state, host, chosen, m_pRoom->GetMicUserId(m_nSeat));
    // The stamp has to be copied back, or a change made to it during the send would be lost.
    g_GlobalData.UserDatWeekStamp = state.tally.weekStamp;
}

BOOL CQuickGiftWnd::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip.GetSafeHwnd())
        m_tooltip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

void OpenQuickGift(std::unique_ptr<CQuickGiftWnd>& popup, CWnd* hostBar, IGiftRoom& room, int seat)
{
    // Checked on every call, so a popup made earlier does not open for a guest either.
    if (CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId))) {
        room.ShowSystemMessage(u"该功能只对注册用户开放，请登录或注册", 10);
        return;
    }
    // The host bar, room and seat are used only when the popup is first made. It keeps a pointer
    // to the room, which must therefore outlive it.
    if (!popup) {
        auto made = std::make_unique<CQuickGiftWnd>();
        if (!made->Create(hostBar, &room, seat))
            return;
        made->SetMargin(CRect(5, 8, 5, 5));
        made->SetSize(235, 180);
        // Handed over only after Create succeeded: a failed popup is destroyed with the local
        // pointer, and the next call starts again.
        popup = std::move(made);
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The offset puts the cursor inside the popup, so a mouse move there can start the leave
    // tracking. A cursor at 400, 300 asks for a corner at 395, 295.
    popup->ShowAt(cursor.x - 5, cursor.y - 5);
}
