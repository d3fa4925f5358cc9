/*
 * Runs the emoticon popup from creation to pick. Create makes the window, the preview controls and
 * the category buttons, and Place then sizes and positions them. Mouse moves go through Hover,
 * which sets m_nHovered and moves the preview and the tooltip, while painting draws the grid from
 * the cached pictures of the current category. Geometry and hit testing both come from m_layout,
 * so what is drawn and what is picked agree. A pick, or losing the focus with the pointer outside,
 * destroys the window but leaves the C++ object to its owner.
 */
#include "face_picker_wnd.h"

#include "chat_msg_record.h"
#include "chat_tool_bar_rules.h"
#include "chat_view_messages.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "textconv.h"

namespace {

constexpr const char16_t* kClassName = u"FacePickerWnd";
constexpr COLORREF kWhite = RGB(255, 255, 255), kBorder = RGB(98, 196, 244), kTabLine = RGB(140, 182, 196),
                   kGridLine = RGB(221, 221, 221), kHighlight = RGB(132, 134, 132);
constexpr int kCell = CFacePickerLayout::kCellWidth, kPitch = CFacePickerLayout::kPitchX;

// The class stays registered for the process, so a later picker finds it and stops here;
// registering the same name twice would fail and look like an error.
bool RegisterPickerClass()
{
    WNDCLASSW info{};
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true;
    WNDCLASSW c{};
    c.style = CS_DBLCLKS;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = kClassName;
    return RegisterClassW(&c) != 0;
}

// LineTo leaves out the end point, so the pixel at (x2, y2) itself is not drawn.
void Line(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void FrameOneColour(CDC& dc, const RECT& rect, COLORREF colour)
{
    dc.Draw3dRect(&rect, colour, colour);
}

} // namespace

BEGIN_MESSAGE_MAP(CFacePickerWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CFacePickerWnd::CFacePickerWnd() : m_layout(g_GlobalData.Faces), m_nCategory(g_ChatInputChoices.faceCategory) {}

CFacePickerWnd::~CFacePickerWnd()
{
    m_buttons.clear();
    m_pictures.clear();
    // Destroyed here while the handlers and members of this class still exist. After a pick or a
    // loss of focus the handle is already null and nothing is left to do.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CFacePickerWnd::Create(DWORD style, const RECT& rect, CWnd* notify)
{
    m_pNotifyWnd = notify;
    if (!RegisterPickerClass())
        return FALSE;
    if (!CreateEx(WS_EX_TOOLWINDOW, kClassName, u"RPWnd", style, rect, notify, 0))
        return FALSE;
    m_preview.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, 0, 0), this, kPreviewId);
    m_preview.SetBackgroundColor(FALSE, kWhite);
    m_preview.EnableContextMenu(0);
    m_previewFrame.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kPreviewFrameId);
    m_previewFrame.SetBkColor(kWhite);
    // The frame goes to the bottom of the z-order so that it lies behind the preview and does not
    // cover it.
    m_previewFrame.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_tooltip.Create(this);
    // Stays off until Hover finds a face and gives it a text.
    m_tooltip.Activate(FALSE);
    LoadCategories();
    return TRUE;
}

void CFacePickerWnd::LoadCategories()
{
    m_buttons.clear();
    const std::vector<CString> names = LoadFaceCategoryNames(m_layout.CategoryCount());
    // The buttons keep shares; the loaded picture is ours to free.
    CBitmap tab;
    tab.Attach(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"face_tab.bmp", kSkinKey));
    for (int i = 0; i < m_layout.CategoryCount(); ++i) {
        auto button = std::make_unique<CZWDflBtn>();
        // The id is the first button id plus the index; OnCommand has CategoryOfButton turn it
        // back into the category.
        button->Create(names[i], WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, m_layout.CategoryButtonRect(i), this,
                       CFacePickerLayout::kFirstCategoryButton + i);
        button->SetFont(&g_SkinManager.NormalFont);
        button->m_crText = g_SkinManager.ItemTextColor;
        if (tab.GetSafeHandle())
            button->SetBitmap(tab, kSkinKey, 4);
        m_buttons.push_back(std::move(button));
    }
    // The category is remembered from an earlier picker and may not fit this catalogue: a
    // remembered 5 with four categories becomes 0.
    if (m_nCategory >= m_layout.CategoryCount())
        m_nCategory = 0;
    LoadPictures(m_nCategory);
}

// Loads a category the first time it is shown. The entry in m_pictures marks it as done, even when
// it holds no pictures, so later calls return at once.
void CFacePickerWnd::LoadPictures(int category)
{
    if (category < 0 || category >= m_layout.CategoryCount() || m_pictures.count(category))
        return;
    Pictures& pictures = m_pictures[category];
    for (const FaceEntry& face : g_GlobalData.Faces[category]) {
        auto picture = std::make_unique<CSkinPicture>();
        // A failed load is kept as a null entry, so picture i still belongs to face i; leaving it
        // out would shift the later pictures into the wrong cells.
        if (!picture->Load(g_GlobalData.AppPath + CString(face.path)))
            picture.reset();
        pictures.push_back(std::move(picture));
    }
}

void CFacePickerWnd::SelectCategory(int index)
{
    if (index < 0 || index >= m_layout.CategoryCount())
        return;
    m_nCategory = index;
    // Outlives this picker: the next one starts from the same category.
    g_ChatInputChoices.faceCategory = index;
    LoadPictures(index);
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i)
        m_buttons[i]->SetState(i == index ? 1 : 0);
    // The old index would mean another face in the new category. Hover returns early when nothing
    // was hovered, so the repaint below is asked for separately.
    Hover(-1);
    if (m_hWnd)
        Invalidate(FALSE);
}

BOOL CFacePickerWnd::Place(int anchorLeft, int anchorTop)
{
    // Needed although the pictures are loaded already: LoadCategories does not mark the current
    // category's button, and this call does.
    SelectCategory(m_nCategory);
    const RECT window = m_layout.WindowRect(anchorLeft, anchorTop);
    MoveWindow(&window);
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        const RECT at = m_layout.CategoryButtonRect(i);
        m_buttons[i]->MoveWindow(&at);
        m_buttons[i]->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

BOOL CFacePickerWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int category = m_layout.CategoryOfButton(LOWORD(wParam));
    if (HIWORD(wParam) == BN_CLICKED && category >= 0) {
        SelectCategory(category);
        // Takes the focus back from the clicked button. OnKillFocus watches this window, so with
        // the focus left on the button a later click elsewhere would not close the picker.
        SetFocus();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFacePickerWnd::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees the mouse only through the messages relayed to it.
    if (m_tooltip.GetSafeHwnd())
        m_tooltip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

void CFacePickerWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemoryDC dc;
    // Drawn off screen and copied in one go; together with OnEraseBkgnd, which erases nothing,
    // this avoids flicker. The paint DC already exists when this fails, so the window still counts
    // as painted.
    if (!dc.Create(&paint, client.Width(), client.Height(), FALSE))
        return;
    DrawGrid(dc);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
}

void CFacePickerWnd::DrawGrid(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    const int gridWidth = kPitch * m_layout.Columns();
    const int gridBottom = CFacePickerLayout::kPitchY * m_layout.Rows();
    dc.FillSolidRect(&client, kWhite);
    if (HBITMAP tab = g_SkinManager.Bitmap(SkinImage::ChatToolbarBk2)) {
        CPictureDC picture(&dc, tab);
        if (picture.IsReady()) {
            // Fills the strip with the middle third of the picture: one 90 wide is read from 30
            // for a width of 30. The lower bound of 1 keeps the tile from having no width when the
            // picture is narrower than 3.
            const int third = std::max(picture.Width() / 3, 1);
            TileBlit(dc, 1, 0, gridWidth - 2, picture.Height(), picture, third, 0, third, picture.Height(), SRCCOPY);
        }
    }
    FrameOneColour(dc, client, kBorder);
    CDCSaver saved(dc);
    CPen tabPen(PS_SOLID, 1, kTabLine), gridPen(PS_SOLID, 1, kGridLine);
    dc.SelectObject(&tabPen);
    // The line under the category buttons is drawn in two pieces, with a gap at the current one so
    // that it joins the grid below.
    const auto [gapLeft, gapRight] = m_layout.TabLineGap(m_nCategory);
    Line(dc, 0, 22, gapLeft, 22);
    Line(dc, gapRight, 22, gridWidth - 1, 22);
    dc.SelectObject(&gridPen);
    // Starts at 1 because the outer edge belongs to the border: n columns need n - 1 lines, and
    // rows work the same way.
    for (int i = 1; i < m_layout.Columns(); ++i)
        Line(dc, i * kPitch, 26, i * kPitch, gridBottom + 35);
    for (int i = 1; i < m_layout.Rows(); ++i)
        Line(dc, 1, i * CFacePickerLayout::kPitchY + 25, gridWidth, i * CFacePickerLayout::kPitchY + 25);
    const auto found = m_pictures.find(m_nCategory);
    if (found != m_pictures.end()) {
        dc.SetStretchBltMode(COLORONCOLOR);
        for (int i = 0; i < static_cast<int>(found->second.size()); ++i) {
            const CSkinPicture* picture = found->second[i].get();
            int width = 0, height = 0;
            // A face whose picture did not load leaves its cell empty but keeps its place.
            if (!picture || !picture->GetSize(width, height))
                continue;
            const RECT at = m_layout.PictureRect(i, width, height);
            picture->Render(&dc, at.left, at.top, at.right - at.left, at.bottom - at.top);
        }
    }
    if (m_nHovered >= 0) {
        FrameOneColour(dc, m_layout.HighlightRect(m_nHovered), kHighlight);
        FrameOneColour(dc, m_layout.PreviewPlacement(m_nHovered, m_nCategory).border, kGridLine);
    }
}

void CFacePickerWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking) {
        // A tracking request ends when the leave message arrives, so OnMouseLeave clears the flag
        // and the next move asks again. If the request fails the flag stays 0 and the next move
        // retries.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hWnd, 10};
        m_bTracking = TrackMouseEvent(&track) ? 1 : 0;
    }
    const int index = m_layout.FaceUnder(point, m_nCategory);
    // The preview is rebuilt when the pointer enters another cell, not for each pixel it moves.
    if (index != m_nHovered)
        Hover(index);
}

void CFacePickerWnd::Hover(int index)
{
    if (index == m_nHovered)
        return;
    // Set before the window test, so the state is right even when a category is chosen before
    // Create.
    m_nHovered = index;
    if (!m_hWnd)
        return;
    Invalidate(FALSE);
    // The whole window is registered as one tool, so the old entry has to go before AddTool brings
    // the new face's text.
    m_tooltip.DelTool(this);
    m_preview.SetWindowText(u"");
    const FaceEntry* face = m_layout.FaceAt(m_nCategory, index);
    if (!face) {
        m_tooltip.Activate(FALSE);
        HidePreview();
        return;
    }
    const FacePreviewPlacement at = m_layout.PreviewPlacement(index, m_nCategory);
    // The frame sits inside the grey border, which the paint draws.
    const RECT& f = at.frame;
    // A frame from 100 to 180 puts the control at 101 with a width of 78, one pixel free on each
    // side.
    m_previewFrame.MoveWindow(f.left + 1, f.top + 1, f.right - f.left - 2, f.bottom - f.top - 2);
    m_preview.MoveWindow(&at.preview);
    m_preview.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_tooltip.AddTool(this, face->tip);
    m_tooltip.Activate(TRUE);
    const std::string path = WideToAnsi((g_GlobalData.AppPath + CString(face->path)).GetString());
    CImageDataObject::InsertGifObject(m_preview.GetIRichEditOle(), path.c_str(), 0);
    m_preview.Invalidate(FALSE);
}

void CFacePickerWnd::HidePreview()
{
    m_previewFrame.MoveWindow(0, 0, 0, 0);
    m_preview.MoveWindow(0, 0, 0, 0);
}

void CFacePickerWnd::OnMouseLeave()
{
    m_bTracking = 0;
    // Left for one of its own children: the preview goes, a pick stays possible.
    if (CursorInside() && CursorOverChild())
        HidePreview();
}

// Climbs from the window under the pointer towards its parents. Over the preview the parent is
// this picker, so the answer is true; over the picker itself it is false, and from a foreign
// window the climb ends at null, also false.
bool CFacePickerWnd::CursorOverChild() const
{
    POINT cursor{};
    GetCursorPos(&cursor);
    for (CWnd* under = CWnd::FromHandle(::WindowFromPoint(cursor)); under; under = under->GetParent()) {
        if (under->m_hWnd == m_hWnd)
            return false;
        if (under->GetParent() == this)
            return true;
    }
    return false;
}

bool CFacePickerWnd::CursorInside() const
{
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(cursor) != FALSE;
}

void CFacePickerWnd::OnKillFocus(CWnd* next)
{
    CWnd::OnKillFocus(next);
    // Clicking one of the picker's own buttons moves the focus too, but the pointer is then still
    // inside and the window must stay.
    if (!CursorInside()) {
        DestroyWindow();
        return;
    }
    HidePreview();
}

// A tool bar's refusal goes to the parent of the bar. The other modes use the window from
// SetRoomWindow, which is null until that is called; the caller then drops the line.
CWnd* CFacePickerWnd::RefusalTarget() const
{
    if (m_nMode == kChatToolBar)
        return m_pNotifyWnd ? m_pNotifyWnd->GetParent() : nullptr;
    return m_pRoomWnd;
}

void CFacePickerWnd::OnLButtonUp(UINT, CPoint point)
{
    const int index = m_layout.FaceUnder(point, m_nCategory);
    const FaceEntry* face = m_layout.FaceAt(m_nCategory, index);
    if (!face)
        return;
    const CString refusal = FacePickRefusal(m_nCategory, g_GlobalData.OwnRoomUser.roleWord,
                                            static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB));
    // The picker stays open after a refusal, so another category can still be chosen.
    if (!refusal.IsEmpty()) {
        CWnd* room = RefusalTarget();
        if (room && room->GetSafeHwnd()) {
            ChatMsgRecord record = MakeChatMsgRecord(505, 0, refusal);
            // The record lives on this stack frame, so it must be sent: a posted pointer would be
            // read after the record is gone.
            room->SendMessage(WM_ADD_CHAT_RECORD, 0, reinterpret_cast<LPARAM>(&record));
        }
        return;
    }
    // The window goes first: the receiver may delete the picker while it
    // handles the pick. The record is the catalogue's, which stays.
    CWnd* notify = m_pNotifyWnd;
    const int param = m_nPickParam;
    DestroyWindow();
    if (notify && notify->GetSafeHwnd())
        notify->SendMessage(WM_FACE_PICKED, static_cast<WPARAM>(param), reinterpret_cast<LPARAM>(face));
}

std::unique_ptr<CFacePickerWnd> OpenFacePicker(CWnd* notify, const RECT& buttonScreenRect, int mode, int pickParam)
{
    auto picker = std::make_unique<CFacePickerWnd>();
    picker->SetMode(mode);
    picker->SetPickParam(pickParam);
    // Created empty and sized by Place, which needs the buttons that Create makes. On failure the
    // object is freed on return.
    if (!picker->Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 0, 0), notify))
        return nullptr;
    picker->Place(buttonScreenRect.left, buttonScreenRect.top);
    // Without the focus the picker could not lose it, and a click elsewhere would not close it.
    picker->SetFocus();
    return picker;
}
