/*
 * Extends a rich edit with chat input keys, a context menu, and clickable tagged ranges. Enter,
 * range clicks and menu requests are sent to the parent window, synchronously, so data passed by
 * pointer need only live for the call. The ranges are character offsets kept beside the text in
 * m_ranges, and ReplaceSelection adjusts them before it changes the text. Hit testing turns those
 * offsets into pixel boxes for the mouse and menu handlers.
 */
#include "chat_rich_edit.h"

#include "clipboard.h"
#include "textconv.h"

namespace {

constexpr COLORREF kPlainColour = RGB(255, 65, 40);
// At 1440 twips to the inch this makes one pixel 15 twips.
constexpr int kScreenPixelsPerInch = 96; // the window layer's logical resolution
// The values 768 to 771 equal WM_CUT, WM_COPY, WM_PASTE and WM_CLEAR, and OnCommand sends them on
// as messages, so they cannot be renumbered freely.
constexpr UINT ID_EDIT_UNDO = 199, ID_EDIT_CUT = 768, ID_EDIT_COPY = 769, ID_EDIT_PASTE = 770, ID_EDIT_CLEAR = 771,
               ID_EDIT_SELECT_ALL = 1281, ID_EDIT_CLEAR_SCREEN = 1282;

} // namespace

BEGIN_MESSAGE_MAP(CChatRichEdit, CRichEditCtrl)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_KILLFOCUS()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL LoadRichEditLibrary() { return AfxInitRichEdit2(); }

CChatRichEdit::CChatRichEdit() = default;
CChatRichEdit::~CChatRichEdit() = default;

BOOL CChatRichEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Loading the library registers the rich edit window class, without which the creation below
    // would fail.
    if (!LoadRichEditLibrary())
        return FALSE;
    return CWnd::Create(RICHEDIT_CLASSA, u"", style, rect, parent, id);
}

void CChatRichEdit::SetAutoUrlDetect(BOOL on) { SendMessage(EM_AUTOURLDETECT, on); }

// Keys -----------------------------------------------------------------------

void CChatRichEdit::SendReturn()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    NMHDR hdr{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), NM_RETURN};
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&hdr));
}

// Sees keys before the dialog does. It tracks Alt so that Alt+Enter can be told to the parent as
// WM_USER_MENU_CLOSED, and it relies on m_nCtrlDown, which OnKeyDown, OnKeyUp and OnKillFocus
// maintain.
BOOL CChatRichEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_MENU)
        m_nAltDown = 1;
    else if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_RETURN && m_nAltDown) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_USER_MENU_CLOSED, 0, 0);
    } else if (msg->message == WM_SYSKEYUP && msg->wParam == VK_MENU)
        m_nAltDown = 0;
    else if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        if (m_nCtrlDown && (msg->wParam == 'E' || msg->wParam == 'L' || msg->wParam == 'R'))
            return TRUE; // the rich edit's alignment keys never act
        if (!m_nCtrlDown && msg->wParam == VK_RETURN) {
            // Reported here, where a dialog that swallows Enter cannot stop
            // it; the key handler then knows it has been told.
            SendReturn();
            m_returnReported = true;
        }
    }
    return CWnd::PreTranslateMessage(msg);
}

// Plain Enter notifies the parent and inserts nothing; Ctrl+Enter inserts a line break if the
// limits allow; other keys go to the control.
void CChatRichEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    if (ch == VK_CONTROL) {
        m_nCtrlDown = 1;
        Default();
        return;
    }
    if (ch != VK_RETURN) {
        // If a dialog swallowed the last Enter, its flag would still be set; any other key clears
        // it.
        m_returnReported = false;
        Default();
        return;
    }
    if (!m_nCtrlDown) {
        // Still unreported when the key did not pass through PreTranslateMessage; the flag
        // prevents a second notification for the same key.
        if (!m_returnReported)
            SendReturn();
        m_returnReported = false;
        return; // the key is not passed on
    }
    // A negative m_nMaxLines means no line limit. With a maximum of 5, a text that already has 5
    // lines gets no further break.
    if (m_nMaxLines >= 0 && GetLineCount() >= m_nMaxLines)
        return;
    const long limit = GetLimitText();
    if (limit > 0 && GetTextLength() >= limit)
        return;
    long start = 0, end = 0;
    GetSel(start, end);
    // Collapses the selection to its end, so the break is inserted after the selected text instead
    // of replacing it.
    SetSel(end, end);
    ReplaceSel(u"\r\n", FALSE);
}

void CChatRichEdit::OnKeyUp(UINT ch, UINT repeat, UINT flags)
{
    if (ch == VK_CONTROL)
        m_nCtrlDown = 0;
    Default();
    // Checked after the default handling. The parent is told on each key release while the text is
    // exactly as long as the limit.
    if (ch != VK_CONTROL && GetTextLength() == GetLimitText())
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CHAT_INPUT_TEXT, 0, 0);
}

void CChatRichEdit::OnKillFocus(CWnd* next)
{
    Default();
    // The release of Ctrl may go to the window that now has the focus; without this reset a later
    // plain Enter would count as Ctrl+Enter.
    m_nCtrlDown = 0;
}

// Menu -----------------------------------------------------------------------

void CChatRichEdit::OnContextMenu(CWnd* window, CPoint point)
{
    if (!m_nContextMenu) {
        Default();
        return;
    }
    SetFocus();
    CPoint client = point;
    // The message gives screen coordinates and HitTest needs client ones; the original point is
    // kept for placing the popup.
    ScreenToClient(&client);
    const TaggedRange* hit = HitTest(client);
    if (hit && m_nRangeMenu) {
        long s = 0, e = 0;
        GetSel(s, e);
        SetSel(hit->start, hit->end);
        // The extra unit takes the terminator that WM_GETTEXT writes.
        std::u16string text(static_cast<size_t>(GetTextLength()) + 1, u'\0');
        SendMessage(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        // Copied out before the parent is called, so nothing depends on the range if the parent's
        // handler changes the list. The parent must copy the text if it needs it after the
        // message.
        const std::u16string selected = text.substr(static_cast<size_t>(hit->start), static_cast<size_t>(hit->end - hit->start));
        SetSel(s, e);
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_USER_CONTEXT_MENU, 0, reinterpret_cast<LPARAM>(selected.c_str()));
        Default();
        return;
    }
    // Read-only disables undo, cut, paste and delete; copy depends only on a selection, and select
    // all only on there being text.
    const BOOL readOnly = (GetStyle() & ES_READONLY) != 0;
    long s = 0, e = 0;
    GetSel(s, e);
    const bool empty = GetTextLength() == 0, noSelection = s == e;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | (!CanUndo() || readOnly ? MF_GRAYED : 0), ID_EDIT_UNDO, u"撤销(&U)");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | (noSelection || readOnly ? MF_GRAYED : 0), ID_EDIT_CUT, u"剪切(&T)");
    menu.AppendMenu(MF_STRING | (noSelection ? MF_GRAYED : 0), ID_EDIT_COPY, u"复制(&C)");
    menu.AppendMenu(MF_STRING | (!ClipboardHasText() || readOnly ? MF_GRAYED : 0), ID_EDIT_PASTE, u"粘贴(&P)");
    menu.AppendMenu(MF_STRING | (noSelection || readOnly ? MF_GRAYED : 0), ID_EDIT_CLEAR, u"删除(&D)");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | (empty ? MF_GRAYED : 0), ID_EDIT_SELECT_ALL, u"全选(&A)");
    if (m_nClearItem) {
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING | (empty ? MF_GRAYED : 0), ID_EDIT_CLEAR_SCREEN, u"清屏(&E)");
    }
    // The choice arrives as a WM_COMMAND to this control, handled in OnCommand.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL CChatRichEdit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    switch (id) {
    case ID_EDIT_UNDO: SendMessage(EM_UNDO); return TRUE;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_EDIT_CLEAR: SendMessage(id); return TRUE;
    case ID_EDIT_SELECT_ALL: SetSel(0, -1); return TRUE;
    case ID_EDIT_CLEAR_SCREEN:
        SetSel(0, -1);
        // Goes through ReplaceSelection so that the tagged ranges in the cleared text are dropped
        // with it.
        ReplaceSelection(u"", FALSE);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Tagged ranges ----------------------------------------------------------------

void CChatRichEdit::AddTaggedRange(int start, int length, COLORREF colour, int itemValue, int groupId, int extra)
{
    SetSel(start, start + length);
    CHARFORMAT2 cf;
    // The font height is read from the text before it is restyled and is stored with the range,
    // where HitTest uses it when the line's own height is unknown.
    cf.dwMask = CFM_SIZE;
    GetSelectionCharFormat(cf);
    const int height = TwipsToPixels(cf.yHeight);
    CHARFORMAT2 look;
    look.dwMask = CFM_COLOR | CFM_UNDERLINE;
    look.dwEffects = CFE_UNDERLINE;
    look.crTextColor = colour;
    // The range is recorded only if the control took the format, so text that was not restyled
    // does not become clickable. The caller's earlier selection is not restored.
    if (SetSelectionCharFormat(look))
        m_ranges.push_back(std::make_unique<TaggedRange>(TaggedRange{colour, height, start, start + length, itemValue, groupId, extra}));
    SetSel(-1, -1);
}

// Formatting works on the selection, so the user's selection is saved and put back around it.
void CChatRichEdit::PlainLook(int start, int end)
{
    long s = 0, e = 0;
    GetSel(s, e);
    SetSel(start, end);
    CHARFORMAT2 plain;
    plain.dwMask = CFM_COLOR | CFM_UNDERLINE;
    plain.crTextColor = kPlainColour;
    SetSelectionCharFormat(plain);
    SetSel(s, e);
}

// Matches only a range with exactly these bounds. The plain format is applied to the current
// selection, so the caller must have the range selected. A positive groupId also removes one
// further range of the same group.
void CChatRichEdit::RemoveTaggedRange(int start, int end)
{
    auto it = std::find_if(m_ranges.begin(), m_ranges.end(), [&](const auto& r) { return r->start == start && r->end == end; });
    if (it == m_ranges.end())
        return;
    const int group = (*it)->groupId;
    m_ranges.erase(it);
    CHARFORMAT2 plain;
    plain.dwMask = CFM_COLOR | CFM_UNDERLINE;
    plain.crTextColor = kPlainColour;
    SetSelectionCharFormat(plain);
    if (group <= 0)
        return;
    auto other = std::find_if(m_ranges.begin(), m_ranges.end(), [&](const auto& r) { return r->groupId == group; });
    if (other == m_ranges.end())
        return;
    // The bounds are copied out first, because erasing the entry destroys the range.
    const int s = (*other)->start, e = (*other)->end;
    m_ranges.erase(other);
    PlainLook(s, e);
}

void CChatRichEdit::ClearTaggedRanges() { m_ranges.clear(); }

// The sign of count gives the direction: positive for a deletion, negative for an insertion.
// Inserting 3 characters at 5 is passed as -3 and moves a range of 10 to 20 to 13 to 23. On
// insertion only ranges starting at or after the position move.
void CChatRichEdit::ShiftTaggedRanges(int position, int count)
{
    if (count < 0) { // -count characters inserted at position
        for (auto& r : m_ranges)
            if (r->start >= position)
                r->start -= count, r->end -= count;
        return;
    }
    if (count == 0)
        return;
    const int spanEnd = position + count; // count characters deleted from position
    for (auto it = m_ranges.begin(); it != m_ranges.end();) {
        TaggedRange& r = **it;
        if (r.end <= position) {
            ++it;
            continue;
        }
        // For a range of 10 to 20, deleting 5 from 12 leaves 10 to 15; deleting 12 from 15 runs
        // past the end and also leaves 10 to 15.
        if (r.start < position) {
            // Only what lay in the deleted span goes; the rest of the range stays.
            r.end = r.end > spanEnd ? r.end - count : position;
        } else if (r.start < spanEnd) {
            // A range wholly inside the deleted span disappears. One that outlasts it keeps its
            // tail: 10 to 20 with 5 deleted from 8 becomes 8 to 15.
            if (r.end <= spanEnd) {
                // erase returns the next entry, so the loop must not advance again.
                it = m_ranges.erase(it);
                continue;
            }
            r.start = position;
            r.end -= count;
        } else {
            r.start -= count;
            r.end -= count;
        }
        ++it;
    }
}

// Treats a replacement as a deletion followed by an insertion at the same place. Replacing 4 to 9
// with 3 characters moves a range of 12 to 15 first to 7 to 10, then to 10 to 13.
int CChatRichEdit::ReplaceSelection(LPCWSTR text, BOOL canUndo)
{
    long s = 0, e = 0;
    GetSel(s, e);
    const int length = text ? static_cast<int>(std::char_traits<char16_t>::length(text)) : 0;
    if (s >= 0) {
        if (e > s)
            ShiftTaggedRanges(static_cast<int>(s), static_cast<int>(e - s));
        if (length > 0)
            ShiftTaggedRanges(static_cast<int>(s), -length);
    }
    // Null text is sent as an empty string and so just deletes the selection.
    return static_cast<int>(SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : u"")));
}

int CChatRichEdit::PixelsToTwips(int pixels) { return pixels * 1440 / kScreenPixelsPerInch; }
// Integer division drops the fraction: 200 twips give 13 pixels.
int CChatRichEdit::TwipsToPixels(int twips) { return twips * kScreenPixelsPerInch / 1440; }

// Measures from the top of this line to the top of the next, so the last line has no measurable
// height and yields 0.
int CChatRichEdit::GetLineHeight(int line)
{
    const int first = LineIndex(line), next = LineIndex(line + 1);
    if (first == -1 || next == -1)
        return 0;
    return PosFromChar(next).y - PosFromChar(first).y;
}

const TaggedRange* CChatRichEdit::HitTest(CPoint point)
{
    CRect format;
    GetRect(&format);
    for (const auto& r : m_ranges) {
        const CPoint a = PosFromChar(r->start), b = PosFromChar(r->end);
        int height = GetLineHeight(LineFromChar(r->start));
        if (height == 0)
            height = r->lineHeight;
        // A range on one line is one box. A wrapped range is tested as two: from its start to the
        // right margin, and from the left margin to its end on its last line.
        const bool hit = LineFromChar(r->start) == LineFromChar(r->end)
                             ? CRect(a.x, a.y, b.x, a.y + height).PtInRect(point)
                             : CRect(a.x, a.y, format.right, a.y + height).PtInRect(point) ||
                                   CRect(format.left, b.y, b.x, b.y + height).PtInRect(point);
        if (hit)
            return r.get();
    }
    return nullptr;
}

void CChatRichEdit::OnMouseMove(UINT flags, CPoint point)
{
    // The control handles the move first, as it may set a cursor of its own that would replace the
    // hand.
    Default();
    if (HitTest(point)) {
        if (!m_hHandCursor)
            m_hHandCursor = ::LoadCursorW(nullptr, IDC_HAND);
        HCURSOR previous = ::SetCursor(m_hHandCursor);
        // Saved only on entering a range, so that moves within it do not overwrite the cursor to
        // be restored on leaving.
        if (!m_nHandShown)
            m_hPrevCursor = previous;
        m_nHandShown = 1;
    } else if (m_nHandShown) {
        ::SetCursor(m_hPrevCursor);
        m_nHandShown = 0;
    }
}

void CChatRichEdit::OnLButtonDown(UINT flags, CPoint point)
{
    Default();
    if (const TaggedRange* hit = HitTest(point))
        NotifyRangeClick(*hit);
    if (m_nHideCaretOnClick)
        HideCaret(m_hWnd);
}

void CChatRichEdit::NotifyRangeClick(const TaggedRange& range)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // Shaped like the control's own link notification, but wParam carries the item value and
    // lParam points to the range's extra value instead of mouse data. The pointer is good only
    // while the range exists.
    ENLINK link{{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), EN_LINK},
                WM_LBUTTONDOWN,
                static_cast<WPARAM>(range.itemValue),
                reinterpret_cast<LPARAM>(&range.extra),
                {range.start, range.end}};
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&link));
}

// Faces ------------------------------------------------------------------------

void CImageDataObject::InsertGifObject(IRichEditOle* richEditOle, const char* gifPath, DWORD userValue)
{
    // Consumes the caller's interface reference: it is released even without a path, so the caller
    // must not release it again.
    if (!richEditOle)
        return;
    if (gifPath) {
        // Must outlive InsertObject, since the object holds only a pointer to its characters.
        const std::u16string path = AnsiToWide(gifPath);
        REOBJECT object;
        object.cp = REO_CP_SELECTION;
        object.picturePath = path.c_str();
        object.dwFlags = REO_BELOWBASELINE;
        object.dwUser = userValue;
        richEditOle->InsertObject(&object);
    }
    richEditOle->Release();
}

void CChatRichEdit::AppendFaceCode(const char16_t* faceId)
{
    const long end = GetTextLength();
    // The caret goes to the end of the text first; a format set there without a selection applies
    // to what is inserted next, so it has to precede the insertion.
    SetSel(end, end);
    CHARFORMAT2 red;
    red.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    red.crTextColor = RGB(255, 20, 20);
    SetSelectionCharFormat(red);
    ReplaceSel(CString(u":") + faceId);
    SetFocus();
    // Set after the code is in, for text that follows; its mask covers the colour only.
    CHARFORMAT2 black;
    black.dwMask = CFM_COLOR;
    SetSelectionCharFormat(black);
}
