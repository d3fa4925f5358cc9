/*
 * Shows the star-grab gifts in two popups over one shared room state. The host's dialog works on
 * its own copy of the selection and, on confirming, stores it and sends a record through the room;
 * cancelling restores and stores without sending. The audience's dialog loads its cells from the
 * stored selection, and a click on a cell travels through onSend to SendStarGift with the count
 * typed in the box. Both inherit placement, the title bar, the close button and lazy access to the
 * room from CStarStageFrame, whose derived classes must set width and height before calling Place.
 */
#include "star_grab_dialogs.h"

#include "combo_skin_colors.h"
#include "dc_scopes.h"
#include "format_text.h"
#include "gift_catalogue.h"
#include "global_data.h"
#include "mass_gift_rules.h"
#include "memory_dc.h"
#include "paths.h"
#include "prop_list_wnd.h"
#include "room_gift_adapter.h"
#include "room_prop_state.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "text_utils.h"
#include "winuser.h"

#include <algorithm>
#include <mutex>

namespace {

// COLORREF keeps blue in the high byte, so 0xFFF4F6 is red F6, green F4, blue FF.
constexpr COLORREF kBack = 0xFFF4F6, kFrame = 0xB67FA6, kTitleBack = 0xB67FA7, kLabelText = 0x952C8A;
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kCellWidth = 64, kCellHeight = 65, kColumns = 5;

CString SkinFile(const char16_t* name) { return GetAppPath() + u"Skins\\CorvixClient\\Main\\" + name; }

void SetUpLabel(CZWStatic& label, const char16_t* text, COLORREF back, COLORREF colour)
{
    label.SetBkColor(back);
    label.SetTextColor(colour);
    label.SetTextFont(&g_SkinManager.NormalFont);
    label.SetText(text);
}

} // namespace

StarGrabState CurrentStarGrab()
{
    // Gathers the fields into one value for the rules. Changing that value does not touch the
    // room's selection until StoreStarGrabSelection is called.
    const RoomStarGrab& grab = g_RoomStarGrab();
    return {grab.managerId, grab.roomId, grab.current, grab.saved};
}

// Writes back the selection alone; the ids and the saved choice in the passed state are ignored.
void StoreStarGrabSelection(const StarGrabState& state) { g_RoomStarGrab().current = state.selection; }

BEGIN_MESSAGE_MAP(CDialogStarStageList, CDialog)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogStarStageList::CDialogStarStageList(CWnd* parent)
    // The prop lists' template, which the cells share.
    : CDialog(CPropListWnd::kTemplate, parent)
{
}

CDialogStarStageList::~CDialogStarStageList() = default;

int CDialogStarStageList::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 from WM_CREATE makes Windows abandon the creation, so the tip and the
    // background are set up just for a window that will exist.
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    m_tip.Create(this);
    // A maximum width also switches the tooltip control to multi-line text, which wraps at 100
    // pixels.
    m_tip.SetMaxTipWidth(100);
    m_tip.Activate(TRUE);
    m_back.Load(SkinFile(u"StageItemBk.png"));
    return 0;
}

void CDialogStarStageList::OnDestroy()
{
    // Drops the pictures but keeps the cells. OnPaint tests each picture pointer before using it,
    // so a cell without one is still valid.
    for (Cell& c : m_cells)
        c.picture.reset();
    CDialog::OnDestroy();
}

void CDialogStarStageList::LoadProps(const std::vector<LONG>& ids)
{
    // Rebuilds all cells from the catalogue. The outer loop runs over the ids, so {7, 3} puts the
    // cells of 7 before those of 3 wherever they stand in the catalogue; an id that is not listed
    // adds no cell. Without a catalogue the list ends up empty and OnPaint shows its message
    // instead.
    m_cells.clear();
    {
        // The catalogue can be replaced under this lock, so it is held for the whole walk. The
        // cells copy what they need and keep no pointer into the catalogue afterwards.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        if (g_GlobalData.CurrentProps)
            for (LONG id : ids)
                for (const PropInfo& p : *g_GlobalData.CurrentProps) {
                    if (p.ID != id)
                        continue;
                    Cell cell;
                    cell.name = FieldText(p.Name);
                    cell.id = p.ID;
                    cell.price = p.PRICEDOT;
                    cell.oldPrice = p.PRICEOLD;
                    cell.lucky = p.Lucky != 0;
                    cell.picture = std::make_unique<CSkinPicture>();
                    const CString path = GetAppPath() + FieldText(p.PICPATH);
                    // An empty path is tested first, because the joined path would then name the
                    // application folder. A missing or unreadable picture falls back to the
                    // default one.
                    if (FieldText(p.PICPATH).IsEmpty() || !cell.picture->Load(path))
                        cell.picture->Load(SkinFile(u"DefaultProp_6.png"));
                    m_cells.push_back(std::move(cell));
                }
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CDialogStarStageList::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    // Everything is drawn into a memory bitmap and copied in one go. Together with OnEraseBkgnd,
    // which erases nothing, this avoids flicker.
    CMemoryDC dc;
    dc.Create(&paint, rc.Width(), rc.Height(), FALSE);
    dc.FillSolidRect(&rc, kBack);
    dc.SetBkMode(TRANSPARENT);
    CDCSelector font(&dc, &g_SkinManager.NormalFont);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // Cells fill row by row: index 7 is column 2, row 1, so its corner is at x 128, y 65.
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        const int x = col * kCellWidth, y = row * kCellHeight;
        if (m_back.IsLoaded())
            m_back.Render(&dc, x + 2, y + 3, 62, 63);
        if (m_cells[i].picture && m_cells[i].picture->IsLoaded())
            m_cells[i].picture->Render(&dc, x + 14, y + 8, 40, 40);
        dc.SetTextColor(0x333333);
        CRect price(x + 2, y + 52, x + 64, y + 66);
        dc.DrawText(FormatText(u"%d点", m_cells[i].price), &price, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    if (m_cells.empty()) {
        dc.SetTextColor(0x333333);
        dc.DrawText(u"没有抢星道具信息", &rc, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
}

void CDialogStarStageList::OnMouseMove(UINT, CPoint point)
{
    const int i = StarCellAt(point, m_nRows, static_cast<int>(m_cells.size()));
    if (i >= 0)
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    // Leaves the tooltip alone while the pointer stays within one cell; registering it again at
    // each move would keep restarting it.
    if (i == m_nTipCell)
        return;
    m_nTipCell = i;
    // One tool with id 1 serves all cells, so the old one is removed before the next is added. Off
    // the cells it stays removed and no tip appears.
    m_tip.DelTool(this, 1);
    if (i >= 0) {
        const Cell& c = m_cells[static_cast<size_t>(i)];
        // The tip's area is the 62 x 63 background inside the cell: for index 7 it runs from (131,
        // 68) to (193, 131).
        CRect cell(3 + kCellWidth * (i % kColumns), 3 + kCellHeight * (i / kColumns), 0, 0);
        cell.right = cell.left + 62;
        cell.bottom = cell.top + 63;
        m_tip.AddTool(this, StarCellTip(c.name, c.price, c.oldPrice, c.lucky), &cell, 1);
    }
}

void CDialogStarStageList::OnLButtonUp(UINT, CPoint point)
{
    const int i = StarCellAt(point, m_nRows, static_cast<int>(m_cells.size()));
    if (i < 0)
        return;
    // The id is read from the cell and passed by value; without a handler the click does nothing.
    if (onSend)
        onSend(m_cells[static_cast<size_t>(i)].id);
}

BEGIN_MESSAGE_MAP(CStarStageFrame, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CStarStageFrame::CStarStageFrame(const DialogResource& resource, CWnd* parent) : CDialog(resource, parent) {}

CStarStageFrame::~CStarStageFrame()
{
    for (HBITMAP b : {m_hTitle, m_hClose})
        if (b)
            ::DeleteObject(b);
}

ISpecialGiftRoom* CStarStageFrame::Room()
{
    // A room given through SetRoom wins over the room window. Otherwise an adapter is built around
    // the room window on first use and kept until the dialog dies, so SetRoomWnd belongs before
    // the first call. With neither set the result is null, which callers must test.
    if (m_pRoomOverride)
        return m_pRoomOverride;
    if (!m_pRoom)
        return nullptr;
    if (!m_adapter)
        m_adapter = std::make_unique<CRoomGiftAdapter>(m_pRoom, this);
    return m_adapter.get();
}

BOOL CStarStageFrame::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_hTitle = g_SkinManager.LoadBitmap(SkinFile(u"SetStage_TitleBk.bmp"), kKey);
    m_hClose = g_SkinManager.LoadBitmap(SkinFile(u"SetStage_Close.bmp"), kKey);
    // The template's controls exist once the base class has run, so subclassing cannot come
    // earlier.
    m_title.SubclassDlgItem(IDC_STAGE_TITLE, this);
    m_title.ModifyStyle(0, SS_NOTIFY);
    return TRUE;
}

void CStarStageFrame::Place()
{
    const POINT at = StarStagePlacement(m_anchor, m_nWidth, m_nHeight);
    SetWindowPos(nullptr, at.x, at.y, m_nWidth, m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // Windows sends no WM_SIZE when the size stays the same, so the children are placed here
    // explicitly as well.
    PlaceChildren();
}

void CStarStageFrame::OnSize(UINT, int, int)
{
    // WM_SIZE can arrive while the window is still being created. The title is the first control
    // attached, so until it has a handle there is nothing to place.
    if (m_title.GetSafeHwnd())
        PlaceChildren();
}

void CStarStageFrame::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC dc;
    dc.Create(&paint, rc.Width(), rc.Height(), FALSE);
    dc.FillSolidRect(&rc, kBack);
    dc.Draw3dRect(&rc, kFrame, kFrame);
    if (m_hTitle)
        DrawThreePartH(&dc, 0, 0, rc.right, 26, m_hTitle, 1, 0, nullptr);
    // The strip holds four images side by side, chosen by the state: 0 at rest, 1 under the
    // pointer, 2 pressed.
    if (m_hClose)
        DrawStripRow(&dc, m_closeRect.left, m_closeRect.top, m_hClose, 4, m_nCloseState, kKey);
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
}

void CStarStageFrame::OnMouseMove(UINT, CPoint point)
{
    const int state = m_closeRect.PtInRect(point) ? (m_pressed ? 2 : 1) : 0;
    if (state != m_nCloseState) {
        m_nCloseState = state;
        InvalidateRect(&m_closeRect, FALSE);
    }
    // Windows drops a tracking request once it has sent WM_MOUSELEAVE. The flag stops a new
    // request on each move, and OnMouseLeave clears it so that the next entry asks again.
    if (!m_tracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, GetSafeHwnd(), 10};
        m_tracking = TrackMouseEvent(&track) != 0;
    }
}

void CStarStageFrame::OnLButtonDown(UINT, CPoint point)
{
    if (m_closeRect.PtInRect(point)) {
        m_nCloseState = 2;
        m_pressed = true;
        // The close button is tested before the drag area, because in the narrower dialog it lies
        // inside x <= 358.
        InvalidateRect(&m_closeRect, FALSE);
    } else if (point.y <= 26 && point.x <= 358) {
        // Hands the press to the system's own window move, so the popup can be dragged without a
        // caption.
        SendMessage(WM_SYSCOMMAND, 0xF012, 0);
    }
}

void CStarStageFrame::OnLButtonUp(UINT, CPoint point)
{
    // Closing takes a press and a release that are both on the button; sliding off before letting
    // go cancels it. The flag is cleared first because OnCloseButton ends the dialog.
    const bool close = m_pressed && m_closeRect.PtInRect(point);
    m_pressed = false;
    if (close)
        OnCloseButton();
}

LRESULT CStarStageFrame::OnMouseLeave(WPARAM, LPARAM)
{
    m_tracking = false;
    m_nCloseState = 0;
    Invalidate(FALSE);
    return 0;
}

const DialogResource CDialogSetStage::kTemplate(
    {IDD_SET_STAGE, 388, 269, WS_POPUP, u"",
     {{WC_STATIC, IDC_STAGE_TITLE, u"", 18, 8, 200, 12},
      {WC_BUTTON, IDC_SET_STAGE_OK, u"确定", 97, 234, 82, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {WC_BUTTON, IDC_SET_STAGE_CANCEL, u"取消", 209, 234, 82, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW}}});

BEGIN_MESSAGE_MAP(CDialogSetStage, CStarStageFrame)
    ON_BN_CLICKED(IDC_SET_STAGE_OK, OnConfirm)
    ON_BN_CLICKED(IDC_SET_STAGE_CANCEL, OnCancelStage)
END_MESSAGE_MAP()

CDialogSetStage::CDialogSetStage(CWnd* parent) : CStarStageFrame(kTemplate, parent) {}

BOOL CDialogSetStage::OnInitDialog()
{
    CStarStageFrame::OnInitDialog();
    SetUpLabel(m_title, u"设置抢星礼物（最多设置5个）", kTitleBack, 0xFFFFFF);
    m_ok.SubclassDlgItem(IDC_SET_STAGE_OK, this);
    m_cancel.SubclassDlgItem(IDC_SET_STAGE_CANCEL, this);
    m_hOk = g_SkinManager.LoadBitmap(SkinFile(u"SetStage_OK.bmp"), kKey);
    m_hCancel = g_SkinManager.LoadBitmap(SkinFile(u"SetStage_Cancel.bmp"), kKey);
    if (m_hOk)
        m_ok.SetBitmap(m_hOk, kKey, 4);
    if (m_hCancel)
        m_cancel.SetBitmap(m_hCancel, kKey, 4);
    // The category stays 0 when no star-grab category is found; the list is then left unloaded,
    // while the rows and the height are still computed from the count.
    LONG category = 0;
    const int n = g_GlobalData.CountStarGrabProps(category);
    const StarGrabState state = CurrentStarGrab();
    // A working copy of the room's choice, with its count beside the ids. The list edits this one,
    // so cancelling has nothing to undo in it.
    m_selection = {state.selection, static_cast<int>(state.selection.size())};
    m_list.CreateList(this);
    if (category != 0) {
        // CurrentProps is read and walked under the lock, since another thread may swap the
        // catalogue.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        m_list.LoadProps(static_cast<int>(category), g_GlobalData.CurrentProps);
    }
    m_list.ShowWindow(SW_SHOW);
    m_nRows = SetStageRows(n);
    m_list.SetRowCount(m_nRows);
    // The height follows the number of rows whatever SetSize gave; the width falls back to 388
    // when none was set. Both must be known before Place centres the window.
    m_nHeight = SetStageHeight(m_nRows);
    if (m_nWidth == 0)
        m_nWidth = 388;
    Place();
    return TRUE;
}

void CDialogSetStage::PlaceChildren()
{
    CRect rc;
    GetClientRect(&rc);
    const int height = rc.Height();
    m_title.MoveWindow(18, 8, 200, 12);
    // The buttons hang from the bottom edge, since the height varies with the rows: at 269 they
    // sit at y 234, as in the template.
    m_ok.MoveWindow(97, height - 35, 82, 26);
    m_cancel.MoveWindow(209, height - 35, 82, 26);
    // Each row takes 65 pixels plus 4 for the list as a whole, so two rows need 134.
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(1, 27, 386, m_nRows * 65 + 4);
    m_closeRect.SetRect(359, 0, 388, 26);
}

void CDialogSetStage::OnConfirm()
{
    // The list has to write its choice into m_selection before the ids are read below. The state
    // is fetched again for the current room id, then stored before the record goes out; without a
    // room the choice is stored but not sent.
    m_list.CommitSelection();
    StarGrabState state = CurrentStarGrab();
    state.selection = m_selection.ids;
    StoreStarGrabSelection(state);
    if (ISpecialGiftRoom* room = Room())
        room->SetStage(state.roomId, SetStageRecord(state));
    EndDialog(IDOK);
}

void CDialogSetStage::OnCancelStage()
{
    if (m_list.GetSafeHwnd())
        m_list.DestroyWindow();
    // Works on the room's state, not on m_selection, and sends nothing. The title bar's close
    // button comes here too.
    StarGrabState state = CurrentStarGrab();
    RestoreStarGrabSelection(state);
    StoreStarGrabSelection(state);
    EndDialog(IDCANCEL);
}

const DialogResource CDialogStarStage::kTemplate(
    {IDD_STAR_STAGE, 326, 129, WS_POPUP, u"",
     {{WC_STATIC, IDC_STAGE_TITLE, u"", 14, 8, 80, 12},
      {WC_STATIC, IDC_STAR_STAGE_COUNT_LABEL, u"数目", 18, 104, 28, 12},
      {WC_COMBOBOX, IDC_STAR_STAGE_COUNT, u"", 58, 101, 130, 24, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN},
      {WC_STATIC, IDC_STAR_STAGE_BALANCE_LABEL, u"点券:", 213, 104, 32, 12},
      {WC_STATIC, IDC_STAR_STAGE_BALANCE, u"", 250, 104, 70, 12}}});

BEGIN_MESSAGE_MAP(CDialogStarStage, CStarStageFrame)
END_MESSAGE_MAP()

CDialogStarStage::CDialogStarStage(CWnd* parent) : CStarStageFrame(kTemplate, parent) {}

BOOL CDialogStarStage::OnInitDialog()
{
    CStarStageFrame::OnInitDialog();
    SetUpLabel(m_title, u"TA的抢星礼物", kTitleBack, 0xFFFFFF);
    m_countLabel.SubclassDlgItem(IDC_STAR_STAGE_COUNT_LABEL, this);
    m_balanceLabel.SubclassDlgItem(IDC_STAR_STAGE_BALANCE_LABEL, this);
    m_balance.SubclassDlgItem(IDC_STAR_STAGE_BALANCE, this);
    SetUpLabel(m_countLabel, u"数目", kBack, kLabelText);
    SetUpLabel(m_balanceLabel, u"点券:", kBack, kLabelText);
    SetUpLabel(m_balance, u"", kBack, kLabelText);
    // Needs the balance label attached above, since ShowBalance does nothing while the label has
    // no window.
    ShowBalance();
    m_count.SubclassDlgItem(IDC_STAR_STAGE_COUNT, this);
    m_count.SetFont(&g_SkinManager.NormalFont, FALSE);
    m_count.SetBorderColor(0xF1A9D5);
    SetComboSkinColors(m_count);
    m_count.SetWindowText(u"1");
    for (const char16_t* choice : kMassGiftCounts)
        m_count.AddString(choice);
    m_list.Create(IDD_STAR_STAGE_LIST, this);
    // Capturing this is sound because the list is a member and goes away with the dialog.
    m_list.onSend = [this](LONG propId) { SendStarGift(propId); };
    m_list.SetRowCount(1);
    LoadPropList();
    m_list.ShowWindow(SW_SHOW);
    // Width and height are defaulted together, both under the one condition.
    if (m_nWidth == 0)
        m_nWidth = 326, m_nHeight = 129;
    Place();
    return TRUE;
}

void CDialogStarStage::PlaceChildren()
{
    CRect rc;
    GetClientRect(&rc);
    const int height = rc.Height();
    m_title.MoveWindow(14, 8, 80, 12);
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(1, 27, 322, 69);
    // The labels are measured from the bottom: a height of 129 puts them at y 104.
    m_countLabel.MoveWindow(18, height - 25, 28, 12);
    m_count.MoveWindow(58, 101, 130, 24);
    m_balanceLabel.MoveWindow(213, height - 25, 32, 12);
    m_balance.MoveWindow(250, height - 25, 70, 12);
    m_closeRect.SetRect(297, 0, 326, 26);
}

void CDialogStarStage::ShowBalance()
{
    if (m_balance.GetSafeHwnd())
        m_balance.SetText(CString(FormatText(u"%d", g_GlobalData.CurrentUser.dotMoney)));
}

void CDialogStarStage::LoadPropList()
{
    if (m_list.GetSafeHwnd()) {
        const StarGrabState state = CurrentStarGrab();
        // Reads the stored selection anew at each call, so calling this after a change of the
        // choice brings the cells up to date.
        m_list.LoadProps(state.selection);
    }
}

void CDialogStarStage::SendStarGift(LONG propId)
{
    ISpecialGiftRoom* room = Room();
    CString count;
    m_count.GetWindowText(count);
    // The leading :: reaches the free function, which the member of the same name hides. The count
    // goes back to 1 after a successful send; if the send is refused or there is no room, what the
    // user typed stays.
    if (room && ::SendStarGift(*room, CurrentGiftViewer(), CurrentStarGrab(), propId, count))
        m_count.SetWindowText(u"1");
}
