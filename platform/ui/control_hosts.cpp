// Tooltips, buttons, statics, edits, combo boxes, list boxes, progress bars
// and sliders: the Qt widget of each and the messages it answers.
#include "control_hosts.h"

#include "cstring.h"
#include "window_registry.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QToolTip>

namespace {

// Puts Qt widgets behind Win32 control messages. MakeWidget builds the widget, connects its
// signals and calls Attach; the Apply methods push the host's m_text and m_style into it;
// ClassProc answers the control's own messages and leaves the rest to WindowHost. What the user
// does travels the other way, from a Qt signal to Command or to a posted scroll message. Signal
// lambdas look the host up by window handle, so a missing host is skipped. Flags or blocked
// signals keep a number of changes made by message from being reported as the user's.
QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
QString Q(LPCWSTR s) { return s ? QString::fromUtf16(s) : QString(); }
std::u16string U(const QString& s) { return s.toStdU16String(); }

// Windows shows "&x" as an underlined x; here the marker is dropped.
QString WithoutPrefix(const QString& s)
{
    // The marker is skipped and the character after it copied, so "&File" gives "File" and "A&&B"
    // gives "A&B". An & at the very end has nothing to mark and is dropped.
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size())
            ++i;
        else if (s[i] == u'&')
            continue;
        out += s[i];
    }
    return out;
}

// Copies the string with a terminating null and returns its length without it. No buffer size
// comes with these messages, so the caller must provide room for the length plus one. A null
// buffer just asks for the length.
LRESULT CopyOut(const QString& s, LPARAM buffer)
{
    if (buffer) {
        std::u16string u = U(s);
        std::copy(u.begin(), u.end(), reinterpret_cast<char16_t*>(buffer));
        reinterpret_cast<char16_t*>(buffer)[u.size()] = 0;
    }
    return s.size();
}

constexpr LRESULT LB_ERR_ = -1;

} // namespace

// Lets the parent paint the item through WM_DRAWITEM into an off-screen bitmap, then copies that
// bitmap to the view. Without m_ownerDraw the standard delegate does the work.
void OwnerDrawDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_ownerDraw) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    QRect r = option.rect;
    if (m_wholeRow) {
        // One DrawItem per row, over the whole width, once the last column's turn comes.
        auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        int columns = index.model()->columnCount(index.parent());
        if (index.column() != columns - 1)
            return;
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 to get a width
        // counted from 0.
        r = QRect(0, r.top(), view ? view->viewport()->width() : r.right() + 1, r.height());
    }
    if (r.isEmpty() || !m_host->m_parent)
        return;
    auto bitmap = std::make_shared<gdi::Bitmap>();
    bitmap->image = QImage(r.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the parent may not cover the whole item.
    bitmap->image.fill(Qt::white);
    HDC dc = gdi::CreateWindowDC(nullptr, bitmap, false);
    // rcItem is given in the control's coordinates, but the bitmap covers just the item. Moving
    // the origin by -offset makes the two agree: for an item at (2, 34), what the parent draws at
    // (2, 34) lands on pixel (0, 0).
    QPoint offset = r.topLeft() + m_host->SurfaceOffset();
    SetViewportOrgEx(dc, -offset.x(), -offset.y(), nullptr);
    DRAWITEMSTRUCT d{};
    d.CtlType = m_type;
    d.CtlID = static_cast<UINT>(m_host->m_id);
    d.itemID = static_cast<UINT>(index.row());
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                  ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0) |
                  ((option.state & QStyle::State_Enabled) ? 0 : ODS_DISABLED);
    d.hwndItem = m_host->m_hwnd;
    d.hDC = dc;
    d.rcItem = {offset.x(), offset.y(), offset.x() + r.width(), offset.y() + r.height()};
    // Item data is read from column 0, so the parent gets the same value whichever column is being
    // painted.
    d.itemData = static_cast<DWORD_PTR>(index.siblingAtColumn(0).data(kDataRole).toULongLong());
    ::SendMessageW(m_host->m_parent, WM_DRAWITEM, static_cast<WPARAM>(m_host->m_id), reinterpret_cast<LPARAM>(&d));
    DeleteDC(dc);
    p->drawImage(r.topLeft(), bitmap->image);
}

// A height of 0 or less leaves the height the standard delegate worked out.
QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (m_height > 0)
        s.setHeight(m_height);
    return s;
}

// Tooltips ------------------------------------------------------------------

// A tool is its window and id; id 0 and the window's own handle both name a
// tool added for the whole window.
TooltipHost::Tool* TooltipHost::FindTool(const TOOLINFOW* info)
{
    if (!info)
        return nullptr;
    auto self = reinterpret_cast<UINT_PTR>(info->hwnd);
    // The result points into m_tools and is good until that vector next changes.
    for (Tool& t : m_tools)
        if (t.window == info->hwnd && (t.id == info->uId || (info->uId == self && t.id == 0) || (info->uId == 0 && t.id == self)))
            return &t;
    return nullptr;
}

// Remembers the tool by its address in m_tools, so code that changes the vector must clear m_shown
// first. The tip goes 20 pixels below the given point, where the pointer does not cover it.
void TooltipHost::Show(const Tool& tool, QPoint global)
{
    m_shown = &tool;
    QString text = Q(tool.text);
    QWidget* over = HostOf(tool.window) ? HostOf(tool.window)->Widget() : nullptr;
    QToolTip::showText(global + QPoint(0, 20), text, over);
}

// QToolTip is shared by the whole application, so the tip is taken down just when this host has
// put one up.
void TooltipHost::Hide()
{
    if (m_shown)
        QToolTip::hideText();
    m_shown = nullptr;
}

// Takes mouse messages meant for the tools' windows and picks the tip to show. A button going down
// or up, or a double click, hides the tip. A move looks for the first tool under the pointer and
// hides the tip if there is none. Tracking tools are passed over, since TTM_TRACKACTIVATE shows
// and hides them.
void TooltipHost::Relay(const MSG& msg)
{
    if (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) {
        Hide();
        return;
    }
    if (msg.message != WM_MOUSEMOVE || !m_active)
        return;
    POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    for (const Tool& t : m_tools) {
        if (t.flags & TTF_TRACK)
            continue;
        // With TTF_IDISHWND the id is itself a window handle and that whole window is the tool.
        // Otherwise the point must lie in the tool's rectangle, in the client coordinates of its
        // window.
        bool over = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) == msg.hwnd
                                             : t.window == msg.hwnd && PtInRect(&t.rect, p);
        if (over) {
            // A tool whose tip is already up is not shown again at each move, so the tip stays
            // where it first appeared. msg.pt is in screen coordinates, unlike p.
            if (m_shown != &t && !t.text.empty())
                Show(t, QPoint(msg.pt.x, msg.pt.y));
            return;
        }
    }
    Hide();
}

LRESULT TooltipHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
    switch (message) {
    case TTM_ACTIVATE:
        m_active = wParam != 0;
        if (!m_active)
            Hide();
        return 0;
    case TTM_ADDTOOLW: {
        // Adding a tool that is already known fails and leaves the first one unchanged.
        if (!info || FindTool(info))
            return FALSE;
        m_shown = nullptr; // the vector may move
        m_tools.push_back({info->hwnd, info->uId, info->uFlags, info->rect, info->lpszText ? info->lpszText : u""});
        return TRUE;
    }
    case TTM_DELTOOLW:
        if (Tool* t = FindTool(info)) {
            // Must come before the erase: m_shown may point at this tool, or at a later one that
            // the erase moves down a place.
            Hide();
            m_tools.erase(m_tools.begin() + (t - m_tools.data()));
        }
        return 0;
    case TTM_UPDATETIPTEXTW:
        if (Tool* t = FindTool(info)) {
            t->text = info->lpszText ? info->lpszText : u"";
            // Changing the stored text does not alter a tip on the screen, so a visible one is
            // shown again at the pointer.
            if (m_shown == t)
                QToolTip::showText(QCursor::pos() + QPoint(0, 20), Q(t->text));
        }
        return 0;
    case TTM_GETTEXTW:
        // wParam is the size of the caller's buffer in characters; 0 is taken as 80.
        if (Tool* t = FindTool(info); t && info->lpszText)
            WideCopy(info->lpszText, wParam ? wParam : 80, t->text.c_str());
        return 0;
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(m_tools.size());
    case TTM_SETMAXTIPWIDTH: {
        int old = m_maxWidth;
        m_maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_RELAYEVENT:
        if (auto* msg = reinterpret_cast<MSG*>(lParam))
            Relay(*msg);
        return 0;
    case TTM_TRACKPOSITION:
        m_trackPos = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Show adds 20 to y, so 20 is taken off beforehand: a track position of (100, 200) is
        // passed as (100, 180) and the tip appears at 200.
        if (m_shown && (m_shown->flags & TTF_TRACK))
            Show(*m_shown, QPoint(m_trackPos.x, m_trackPos.y - 20));
        return 0;
    case TTM_TRACKACTIVATE:
        // Uses the last position from TTM_TRACKPOSITION, so the owner should send that first. An
        // unknown tool hides the tip just as a zero wParam does.
        if (Tool* t = FindTool(info); t && wParam)
            Show(*t, QPoint(m_trackPos.x, m_trackPos.y - 20));
        else
            Hide();
        return 0;
    case TTM_POP: Hide(); return 0;
    case TTM_SETDELAYTIME: return 0;
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}

// Buttons -------------------------------------------------------------------

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton o;
    o.initFrom(this);
    o.text = text();
    if (isDown())
        o.state |= QStyle::State_Sunken;
    // The check lives in the widget's own field and not in Qt's checked state, which has no place
    // for the indeterminate value. It is turned into a style state at each paint, so a change of
    // check needs an update() to be seen.
    o.state |= check == BST_CHECKED ? QStyle::State_On : check == BST_INDETERMINATE ? QStyle::State_NoChange
                                                                                    : QStyle::State_Off;
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: p.drawControl(QStyle::CE_CheckBox, o); break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: p.drawControl(QStyle::CE_RadioButton, o); break;
    case BS_GROUPBOX:
        // The top edge of the frame runs through the middle of the caption, at y = 8 for a font 16
        // pixels high. The fill then wipes the edge behind the caption, with 2 pixels to spare on
        // either side. Frame, fill and text must therefore come in this order.
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, fontMetrics().height() / 2, -1, -1));
        p.fillRect(QRect(6, 0, fontMetrics().horizontalAdvance(text()) + 4, fontMetrics().height()), palette().window());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(8, fontMetrics().ascent(), text());
        break;
    default:
        if (!isDown())
            o.state |= QStyle::State_Raised;
        if (type == BS_DEFPUSHBUTTON)
            o.features |= QStyleOptionButton::DefaultButton;
        p.drawControl(QStyle::CE_PushButton, o);
        break;
    }
}

QWidget* ButtonHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new HostWidget<ButtonWidget>(this, parent);
    w->setFocusPolicy(Qt::StrongFocus);
    HWND hwnd = m_hwnd;
    QObject::connect(w, &QAbstractButton::clicked, [hwnd] {
        auto* h = static_cast<ButtonHost*>(HostOf(hwnd));
        if (!h)
            return;
        // The automatic styles change their check before the owner hears of the click.
        DWORD t = h->Type();
        // A two-state box that is indeterminate becomes checked. The three-state box goes round 0,
        // 1, 2, 0. The styles without AUTO are left alone here: their owner sets the check with
        // BM_SETCHECK after BN_CLICKED.
        if (t == BS_AUTOCHECKBOX)
            h->Button()->check = h->Button()->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        else if (t == BS_AUTO3STATE)
            h->Button()->check = (h->Button()->check + 1) % 3;
        else if (t == BS_AUTORADIOBUTTON)
            h->CheckRadio();
        h->Button()->update();
        // Comes last because the owner may destroy the button while handling the click, and h must
        // not be used after that.
        h->Command(BN_CLICKED);
    });
    Attach(w, w);
    return w;
}

// Clears the other automatic radio buttons under the same parent, then checks this one. The
// dynamic_cast passes over siblings that are not buttons and handles that have no host. Without a
// parent host the button just checks itself, and the caller repaints it.
void ButtonHost::CheckRadio()
{
    if (WindowHost* p = HostOf(m_parent))
        for (HWND sibling : p->m_children)
            if (auto* b = dynamic_cast<ButtonHost*>(HostOf(sibling)); b && b != this && b->Type() == BS_AUTORADIOBUTTON) {
                b->Button()->check = BST_UNCHECKED;
                b->Button()->update();
            }
    Button()->check = BST_CHECKED;
}

void ButtonHost::ApplyText()
{
    if (Button())
        Button()->setText(WithoutPrefix(Q(m_text)));
}

void ButtonHost::ApplyStyle()
{
    if (!Button())
        return;
    Button()->type = Type();
    // The parent paints the whole of an owner-drawn button, so Qt is told not to erase the
    // background first.
    Button()->setAttribute(Qt::WA_OpaquePaintEvent, Type() == BS_OWNERDRAW);
    Button()->update();
}

LRESULT ButtonHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonWidget* b = Button();
    switch (message) {
    case BM_GETCHECK: return b ? b->check : 0;
    case BM_SETCHECK:
        // Push buttons and owner-drawn buttons carry no check, so for them the message changes
        // nothing.
        if (b && Type() != BS_PUSHBUTTON && Type() != BS_DEFPUSHBUTTON && Type() != BS_OWNERDRAW) {
            b->check = static_cast<int>(wParam);
            b->update();
        }
        return 0;
    case BM_GETSTATE:
        // The check value fills the low bits and the pushed and focus flags are added to it. A
        // button counts as pushed when Qt holds it down or when BM_SETSTATE last said so.
        return (b ? static_cast<LRESULT>(b->check) : 0) | (b && (b->isDown() || m_pushed) ? BST_PUSHED : 0) |
               (b && b->hasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        m_pushed = wParam != 0;
        if (b)
            b->setDown(m_pushed);
        return 0;
    case BM_SETSTYLE:
        // Replaces just the low word, which holds the button styles. The high word has the WS_
        // flags, such as WS_DISABLED, and must survive.
        m_style = (m_style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        ApplyStyle();
        return 0;
    case BM_CLICK:
        // click() emits clicked like a real click, so the automatic check change and BN_CLICKED
        // follow from the lambda in MakeWidget. Qt ignores the call on a disabled button.
        if (b)
            b->click();
        return 0;
    case WM_PAINT:
        // The parent paints an owner-drawn button. Other types, a nonzero wParam or a missing
        // parent go on to WindowHost.
        if (Type() == BS_OWNERDRAW && !wParam && m_parent) {
            RECT r;
            BOOL erase;
            HDC dc = BeginPaint(&r, &erase);
            DRAWITEMSTRUCT d{};
            d.CtlType = ODT_BUTTON;
            d.CtlID = static_cast<UINT>(m_id);
            d.itemAction = ODA_DRAWENTIRE;
            d.itemState = (b && (b->isDown() || m_pushed) ? ODS_SELECTED : 0) |
                          (m_style & WS_DISABLED ? ODS_DISABLED : 0) | (b && b->hasFocus() ? ODS_FOCUS : 0) |
                          (b && b->check ? ODS_CHECKED : 0);
            d.hwndItem = m_hwnd;
            d.hDC = dc;
            d.rcItem = {0, 0, b ? b->width() : 0, b ? b->height() : 0};
            ::SendMessageW(m_parent, WM_DRAWITEM, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&d));
            EndPaint(dc);
            return 0;
        }
        break;
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}

// Statics -------------------------------------------------------------------

QWidget* StaticHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new HostWidget<QLabel>(this, parent);
    // Keeps Qt from taking a text with tags in it for rich text.
    w->setTextFormat(Qt::PlainText);
    Attach(w, w);
    return w;
}

void StaticHost::ApplyText()
{
    // A QLabel holds either a text or a pixmap, so setting the text of a bitmap static would drop
    // its picture.
    if (Label() && (m_style & SS_TYPEMASK) != SS_BITMAP)
        Label()->setText((m_style & 0x80) ? Q(m_text) : WithoutPrefix(Q(m_text)));
}

void StaticHost::ApplyStyle()
{
    if (!Label())
        return;
    DWORD type = m_style & SS_TYPEMASK;
    Qt::Alignment a = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    // A QLabel centres its content vertically unless told otherwise, so the top has to be asked
    // for when SS_CENTERIMAGE is not set.
    Label()->setAlignment(a | ((m_style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
    // Just the three plain text types wrap at the label's width; in the others a long line runs on
    // and is cut off.
    Label()->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    Label()->setAttribute(Qt::WA_OpaquePaintEvent, type == SS_OWNERDRAW);
}

LRESULT StaticHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case STM_SETIMAGE: {
        // The previous handle goes back to the caller and is not deleted here, so the caller can
        // dispose of it. If no bitmap is found for the new handle, the label is emptied.
        HBITMAP old = m_image;
        m_image = reinterpret_cast<HBITMAP>(lParam);
        auto b = gdi::Get<gdi::Bitmap>(m_image);
        if (Label())
            Label()->setPixmap(b ? QPixmap::fromImage(b->image) : QPixmap());
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(m_image);
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        WindowHost::ClassProc(message, wParam, lParam);
        // The parent hears of clicks just when the static has SS_NOTIFY, and after WindowHost has
        // had the message.
        if (m_style & SS_NOTIFY)
            Command(message == WM_LBUTTONUP ? STN_CLICKED : STN_DBLCLK);
        return 0;
    case WM_PAINT:
        if ((m_style & SS_TYPEMASK) == SS_OWNERDRAW && !wParam && m_parent) {
            RECT r;
            BOOL erase;
            HDC dc = BeginPaint(&r, &erase);
            // Filled by position, so the order must match DRAWITEMSTRUCT. The item number, state
            // and data stay 0, as a static has no items, and the rectangle is the whole widget.
            DRAWITEMSTRUCT d{ODT_STATIC, static_cast<UINT>(m_id), 0, ODA_DRAWENTIRE, 0, m_hwnd, dc,
                             {0, 0, m_widget->width(), m_widget->height()}, 0};
            ::SendMessageW(m_parent, WM_DRAWITEM, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&d));
            EndPaint(dc);
            return 0;
        }
        break;
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}

// Edits ---------------------------------------------------------------------

QWidget* EditHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    HWND hwnd = m_hwnd;
    // Used by both kinds of edit. The text and the window title are updated before EN_CHANGE goes
    // out, so a handler that asks for the text gets the new one.
    auto changed = [hwnd](const QString& text) {
        auto* h = static_cast<EditHost*>(HostOf(hwnd));
        if (!h)
            return;
        h->m_text = U(text);
        registry::SetTitle(hwnd, h->m_text);
        h->Command(EN_CHANGE);
    };
    // The widget class is chosen once, here. Line() and Text() cast by the same test without
    // checking the widget, so the answer of Multiline() must not change while the widget lives.
    if (Multiline()) {
        auto* w = new ScrollHostWidget<QPlainTextEdit>(this, parent);
        w->setFrameShape(QFrame::NoFrame);
        QObject::connect(w, &QPlainTextEdit::textChanged, [w, changed, this] {
            // ApplyText sets m_settingText while it writes the text and sends EN_CHANGE itself, so
            // the signal it causes is ignored here.
            if (!m_settingText)
                changed(w->toPlainText());
        });
        Attach(w, w);
        return w;
    }
    auto* w = new HostWidget<QLineEdit>(this, parent);
    w->setFrame((m_style & WS_BORDER) || (m_exStyle & WS_EX_CLIENTEDGE));
    QObject::connect(w, &QLineEdit::textChanged, [changed, this](const QString& t) {
        if (!m_settingText)
            changed(t);
    });
    Attach(w, w);
    return w;
}

QLineEdit* EditHost::Line() const { return Multiline() ? nullptr : static_cast<QLineEdit*>(m_widget.data()); }
QPlainTextEdit* EditHost::Text() const { return Multiline() ? static_cast<QPlainTextEdit*>(m_widget.data()) : nullptr; }
// A QPlainTextEdit draws its text on its viewport, so that is the surface; a line edit is its own.
QWidget* EditHost::Surface() const { return Text() ? Text()->viewport() : m_widget.data(); }

// Writes m_text to the widget with the change handlers silenced. Otherwise the multi-line widget
// would hand its text back with bare \n and overwrite the \r\n text in m_text. The one EN_CHANGE
// is sent at the end, when the flag is down again and the widget has the new text.
void EditHost::ApplyText()
{
    m_settingText = true;
    if (Line())
        Line()->setText(Q(m_text));
    else if (Text())
        Text()->setPlainText(Q(m_text).replace("\r\n", "\n"));
    m_settingText = false;
    Command(EN_CHANGE);
}

void EditHost::ApplyStyle()
{
    bool readOnly = (m_style & ES_READONLY) != 0;
    Qt::Alignment a = (m_style & ES_CENTER) ? Qt::AlignHCenter : (m_style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (QLineEdit* l = Line()) {
        l->setReadOnly(readOnly);
        l->setEchoMode((m_style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        l->setAlignment(a | Qt::AlignVCenter);
        l->setFocusPolicy(Qt::StrongFocus);
    } else if (QPlainTextEdit* t = Text()) {
        t->setReadOnly(readOnly);
        // A horizontal scroll bar means that long lines run on; without that style they wrap at
        // the widget's width.
        t->setLineWrapMode((m_style & WS_HSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        t->setVerticalScrollBarPolicy((m_style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
}

LRESULT EditHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QLineEdit* l = Line();
    QPlainTextEdit* t = Text();
    switch (message) {
    case EM_SETSEL: {
        int from = static_cast<int>(static_cast<LONG>(wParam));
        int to = static_cast<int>(static_cast<LONG>(lParam));
        int length = static_cast<int>(m_text.size());
        if (from < 0) {
            from = to = -1;
        }
        // A negative or too large end stands for the end of the text, so (0, -1) selects the
        // whole: with 5 characters in a line edit, from 0 to 5.
        if (to < 0 || to > length)
            to = length;
        from = std::min(std::max(from, 0), length);
        // QLineEdit wants a start and a length where EM_SETSEL gives two positions, so 2 and 5
        // become start 2, length 3.
        if (l)
            l->setSelection(from, to - from);
        if (t) {
            // textCursor() returns a copy, so nothing moves until setTextCursor. The first
            // setPosition places the anchor and the second stretches the selection from there.
            QTextCursor c = t->textCursor();
            c.setPosition(from);
            c.setPosition(to, QTextCursor::KeepAnchor);
            t->setTextCursor(c);
        }
        return 0;
    }
    case EM_GETSEL: {
        int from = 0, to = 0;
        if (l) {
            // Without a selection both ends are the cursor position; selectionStart() would answer
            // -1.
            from = l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
            to = l->hasSelectedText() ? l->selectionEnd() : from;
        } else if (t) {
            from = t->textCursor().selectionStart();
            to = t->textCursor().selectionEnd();
        }
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(from);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(to);
        // The positions are also packed into the result, with 16 bits for each. The two pointers,
        // either of which may be null, carry the full values.
        return MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to));
    }
    case EM_REPLACESEL: {
        QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
        // Both widgets replace the selection with the inserted text, or insert at the cursor when
        // nothing is selected.
        if (l)
            l->insert(text);
        if (t)
            t->insertPlainText(text.replace("\r\n", "\n"));
        return 0;
    }
    case EM_LIMITTEXT:
        m_limit = static_cast<int>(wParam);
        // Zero or less puts back 32767, the default of QLineEdit.
        if (l)
            l->setMaxLength(m_limit > 0 ? m_limit : 32767);
        return 0;
    case EM_GETLIMITTEXT: return m_limit > 0 ? m_limit : 30000;
    case EM_SETREADONLY:
        // The change goes through m_style because ApplyStyle sets the widget from there; a flag
        // set on the widget alone would be lost the next time the style is applied.
        m_style = wParam ? (m_style | ES_READONLY) : (m_style & ~ES_READONLY);
        ApplyStyle();
        return TRUE;
    case EM_GETLINECOUNT: return t ? t->document()->blockCount() : 1;
    case EM_CANUNDO: return l ? l->isUndoAvailable() : t && t->document()->isUndoAvailable();
    case EM_UNDO:
        // Line() and Text() are never both set, so at most one of the two branches runs, here and
        // in the clipboard messages below.
        if (l)
            l->undo();
        if (t)
            t->undo();
        return TRUE;
    case WM_CUT:
        if (l)
            l->cut();
        if (t)
            t->cut();
        return 0;
    case WM_COPY:
        if (l)
            l->copy();
        if (t)
            t->copy();
        return 0;
    case WM_PASTE:
        if (l)
            l->paste();
        if (t)
            t->paste();
        return 0;
    case WM_CLEAR:
        if (l)
            l->del();
        // The cursor is a copy, but removing text through it changes the document itself, so it
        // need not be set back.
        if (t)
            t->textCursor().removeSelectedText();
        return 0;
    case WM_SETFOCUS:
        // WindowHost deals with the focus first; the parent is told afterwards, when that work is
        // done.
        WindowHost::ClassProc(message, wParam, lParam);
        Command(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        WindowHost::ClassProc(message, wParam, lParam);
        Command(EN_KILLFOCUS);
        return 0;
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}

// Combo boxes ---------------------------------------------------------------

namespace {

class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called with true before the list opens and with false after it has closed. It is empty until
    // MakeWidget sets it, hence the tests before each call.
    std::function<void(bool)> popup;
    void showPopup() override
    {
        // An owner that fills its list on CBN_DROPDOWN must have done so before Qt sizes and shows
        // it.
        if (popup)
            popup(true);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (popup)
            popup(false);
    }
};

// Looks for the text, ignoring case, as a whole item or as the start of one. With 4 items and
// start 2 the order is 3, 0, 1, 2, so a caller that passes the last hit walks through the matches
// in turn. An empty box or no match gives -1.
int FindString(QComboBox* c, int start, const QString& text, bool exact)
{
    int n = c->count();
    for (int k = 0; k < n; ++k) {
        int i = (start + 1 + k) % n;
        QString s = c->itemText(i);
        if (exact ? s.compare(text, Qt::CaseInsensitive) == 0 : s.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace

QWidget* ComboHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new HostWidget<ComboWidget>(this, parent);
    // The two low bits hold the type of the combo. CBS_DROPDOWN and CBS_SIMPLE get an edit field;
    // with other values the user can just pick from the list.
    w->setEditable((m_style & 3) == CBS_DROPDOWN || (m_style & 3) == CBS_SIMPLE);
    // Otherwise Enter in the edit field would add the typed text as an item the owner never put
    // there.
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setMaxVisibleItems(12);
    HWND hwnd = m_hwnd;
    auto host = [hwnd] { return static_cast<ComboHost*>(HostOf(hwnd)); };
    // Qt emits activated when the user picks an item, even the current one again, but not for
    // setCurrentIndex. CB_SETCURSEL therefore causes no CBN_SELCHANGE.
    QObject::connect(w, QOverload<int>::of(&QComboBox::activated), [host](int) {
        if (ComboHost* h = host()) {
            h->m_text = U(h->Combo()->currentText());
            h->Command(CBN_SELCHANGE);
            // Handling CBN_SELCHANGE may have destroyed the combo, and h with it, so the handle is
            // looked up once more.
            if (host())
                h->Command(CBN_SELENDOK);
        }
    });
    QObject::connect(w, &QComboBox::editTextChanged, [host](const QString& t) {
        if (ComboHost* h = host()) {
            h->m_text = U(t);
            h->Command(CBN_EDITCHANGE);
        }
    });
    w->popup = [host](bool shown) {
        if (ComboHost* h = host())
            h->Command(shown ? CBN_DROPDOWN : CBN_CLOSEUP);
    };
    Attach(w, w);
    return w;
}

void ComboHost::ApplyText()
{
    // Without an edit field the shown text is that of the current item and cannot be set apart
    // from the selection.
    if (Combo() && Combo()->isEditable())
        Combo()->setEditText(Q(m_text));
}

LRESULT ComboHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QComboBox* c = Combo();
    // Without a widget there is nothing to act on, so the cases below can use c unchecked.
    if (!c)
        return WindowHost::ClassProc(message, wParam, lParam);
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
        int at = message == CB_INSERTSTRING && index >= 0 ? std::min(index, c->count()) : c->count();
        if (message == CB_ADDSTRING && (m_style & CBS_SORT)) {
            at = 0;
            // Stops at the first item greater than the text. Equal ones are passed whatever their
            // case, so adding "b" to a, B, c gives position 2. The order holds as long as the
            // items were put in sorted.
            while (at < c->count() && c->itemText(at).compare(text, Qt::CaseInsensitive) <= 0)
                ++at;
        }
        // QComboBox makes the first item of an empty box current by itself, and the owner should
        // not take that for an edit by the user.
        c->blockSignals(true);
        c->insertItem(at, text);
        c->blockSignals(false);
        return at;
    }
    case CB_DELETESTRING:
        if (index < 0 || index >= c->count())
            return -1;
        c->removeItem(index);
        return c->count();
    case CB_RESETCONTENT:
        c->blockSignals(true);
        c->clear();
        c->blockSignals(false);
        return 0;
    case CB_GETCOUNT: return c->count();
    case CB_GETCURSEL: return c->currentIndex();
    case CB_SETCURSEL:
        c->blockSignals(true);
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
        c->blockSignals(false);
        // With the signals blocked no handler has stored the new text, so it is done here.
        m_text = U(c->currentText());
        return index >= 0 && index < c->count() ? index : -1;
    case CB_GETLBTEXT: return index >= 0 && index < c->count() ? CopyOut(c->itemText(index), lParam) : -1;
    case CB_GETLBTEXTLEN: return index >= 0 && index < c->count() ? c->itemText(index).size() : -1;
    case CB_SETITEMDATA:
        if (index < 0 || index >= c->count())
            return -1;
        // A signed 64-bit integer holds a pointer-sized value in full, and CB_GETITEMDATA turns it
        // back. An item that was never given data answers 0.
        c->setItemData(index, static_cast<qlonglong>(lParam), kDataRole);
        return 0;
    case CB_GETITEMDATA:
        return index >= 0 && index < c->count() ? static_cast<LRESULT>(c->itemData(index, kDataRole).toLongLong()) : -1;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return FindString(c, index, Q(reinterpret_cast<LPCWSTR>(lParam)), message == CB_FINDSTRINGEXACT);
    case CB_SHOWDROPDOWN:
        // Ends up in the overrides of ComboWidget, so opening or closing by message also notifies
        // the owner.
        if (wParam)
            c->showPopup();
        else
            c->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE: return c->view() && c->view()->isVisible();
    case CB_LIMITTEXT:
        // A combo without an edit field has no line edit, and the limit is then ignored. Zero puts
        // back the Qt default of 32767.
        if (c->lineEdit())
            c->lineEdit()->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
        return TRUE;
    case CB_SETDROPPEDWIDTH:
        if (c->view())
            c->view()->setMinimumWidth(static_cast<int>(wParam));
        return static_cast<LRESULT>(wParam);
    case WM_SETFOCUS:
        WindowHost::ClassProc(message, wParam, lParam);
        Command(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        WindowHost::ClassProc(message, wParam, lParam);
        Command(CBN_KILLFOCUS);
        return 0;
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}

// List boxes ----------------------------------------------------------------

QWidget* ListBoxHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new ScrollHostWidget<QListWidget>(this, parent);
    w->setFrameShape((m_style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    // Lets Qt measure one item and use its size for the rest, so the items must share one height.
    w->setUniformItemSizes(true);
    if (OwnerDraw()) {
        auto* d = new OwnerDrawDelegate(this, ODT_LISTBOX, false, w);
        // The parent is asked for the height while the control is still being created, so it must
        // be ready for WM_MEASUREITEM by then. The height stays 16 if there is no parent or the
        // parent leaves the structure alone.
        MEASUREITEMSTRUCT m{ODT_LISTBOX, static_cast<UINT>(m_id), 0, 0, 16, 0};
        if (m_parent)
            ::SendMessageW(m_parent, WM_MEASUREITEM, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&m));
        m_itemHeight = d->m_height = static_cast<int>(m.itemHeight);
        w->setItemDelegate(d);
    }
    HWND hwnd = m_hwnd;
    QObject::connect(w, &QListWidget::itemSelectionChanged, [hwnd] {
        auto* h = static_cast<ListBoxHost*>(HostOf(hwnd));
        // m_quiet is set while ClassProc deletes items or moves the selection, so those changes
        // are not reported as the user's.
        if (h && !h->m_quiet && (h->m_style & LBS_NOTIFY))
            h->Command(LBN_SELCHANGE);
    });
    QObject::connect(w, &QListWidget::itemDoubleClicked, [hwnd](QListWidgetItem*) {
        auto* h = static_cast<ListBoxHost*>(HostOf(hwnd));
        if (h && (h->m_style & LBS_NOTIFY))
            h->Command(LBN_DBLCLK);
    });
    Attach(w, w);
    return w;
}

QWidget* ListBoxHost::Surface() const { return List() ? List()->viewport() : nullptr; }

LRESULT ListBoxHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QListWidget* l = List();
    if (!l)
        return WindowHost::ClassProc(message, wParam, lParam);
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    bool valid = index >= 0 && index < l->count();
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
        // An index past the end is cut to the count and a negative one appends: with 3 items, 9
        // and -1 both give 3.
        int at = message == LB_INSERTSTRING && index >= 0 ? std::min(index, l->count()) : l->count();
        if (message == LB_ADDSTRING && (m_style & LBS_SORT)) {
            at = 0;
            while (at < l->count() && l->item(at)->text().compare(text, Qt::CaseInsensitive) <= 0)
                ++at;
        }
        auto* item = new QListWidgetItem(text);
        if (OwnerDraw())
            item->setSizeHint(QSize(0, m_itemHeight));
        l->insertItem(at, item);
        return at;
    }
    case LB_DELETESTRING:
        if (!valid)
            return LB_ERR_;
        m_quiet = true;
        // takeItem hands the item over to the caller, so it must be deleted here. Removing the
        // selected row changes the selection, which is why it happens under m_quiet.
        delete l->takeItem(index);
        m_quiet = false;
        return l->count();
    case LB_RESETCONTENT:
        m_quiet = true;
        l->clear();
        m_quiet = false;
        return 0;
    case LB_GETCOUNT: return l->count();
    // The current row is the one with the keyboard focus and need not be selected; an unselected
    // one counts as no selection.
    case LB_GETCURSEL: return l->currentRow() >= 0 && l->currentItem()->isSelected() ? l->currentRow() : LB_ERR_;
    case LB_SETCURSEL:
        m_quiet = true;
        // An invalid index, usually -1, clears the selection. The answer is then LB_ERR_ even
        // though the clearing worked.
        if (valid)
            l->setCurrentRow(index);
        else
            l->clearSelection(), l->setCurrentRow(-1);
        m_quiet = false;
        return valid ? index : LB_ERR_;
    case LB_GETTEXT: return valid ? CopyOut(l->item(index)->text(), lParam) : LB_ERR_;
    case LB_GETTEXTLEN: return valid ? l->item(index)->text().size() : LB_ERR_;
    case LB_SETITEMDATA:
        if (!valid)
            return LB_ERR_;
        l->item(index)->setData(kDataRole, static_cast<qlonglong>(lParam));
        return 0;
    case LB_GETITEMDATA: return valid ? static_cast<LRESULT>(l->item(index)->data(kDataRole).toLongLong()) : LB_ERR_;
    case LB_GETTOPINDEX: {
        // The item just inside the top left corner of the viewport is the first visible one. If
        // nothing is there, as in an empty list, the answer is 0.
        QListWidgetItem* top = l->itemAt(2, 2);
        return top ? l->row(top) : 0;
    }
    case LB_GETITEMRECT: {
        if (!valid || !lParam)
            return LB_ERR_;
        // visualItemRect answers in viewport coordinates, and SurfaceOffset turns them into the
        // control's. RECT excludes its right and bottom edges while QRect::right() is the last
        // pixel inside: an item 100 wide at 2 gives 102, where right() would give 101.
        QRect r = l->visualItemRect(l->item(index)).translated(SurfaceOffset());
        *reinterpret_cast<RECT*>(lParam) = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 1;
    }
    case LB_SETITEMHEIGHT:
        m_itemHeight = static_cast<int>(lParam);
        // The height is kept in m_itemHeight for items added later, in the delegate, and in the
        // size hint of each present item. The three have to change together, or old and new rows
        // would differ.
        if (auto* d = dynamic_cast<OwnerDrawDelegate*>(l->itemDelegate()))
            d->m_height = m_itemHeight;
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSizeHint(QSize(0, m_itemHeight));
        return 0;
    case LB_GETITEMHEIGHT: return m_itemHeight;
    case LB_ITEMFROMPOINT: {
        QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // The offset is taken off because the point comes in the control's coordinates and itemAt
        // wants those of the viewport.
        QListWidgetItem* item = l->itemAt(p - SurfaceOffset());
        // A hit gives the row with a high word of 0; a high word of 1 tells the caller that the
        // point is on no item.
        return item ? l->row(item) : MAKELONG(static_cast<WORD>(l->count()), 1);
    }
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}

// Progress bars and sliders -------------------------------------------------

QWidget* ProgressHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new HostWidget<QProgressBar>(this, parent);
    w->setRange(0, 100);
    // A new QProgressBar has the value -1, so without this PBM_GETPOS would not start at 0.
    w->setValue(0);
    w->setTextVisible(false);
    Attach(w, w);
    return w;
}

LRESULT ProgressHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QProgressBar* b = Bar();
    if (!b)
        return WindowHost::ClassProc(message, wParam, lParam);
    switch (message) {
    case PBM_SETRANGE: {
        // The old range has to be read before setRange. It goes back with the minimum in the low
        // word and the maximum in the high word, 16 bits each.
        LRESULT old = MAKELONG(static_cast<WORD>(b->minimum()), static_cast<WORD>(b->maximum()));
        b->setRange(LOWORD(lParam), HIWORD(lParam));
        return old;
    }
    case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(static_cast<WORD>(b->minimum()), static_cast<WORD>(b->maximum()));
        b->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
        return old;
    }
    case PBM_GETRANGE: return wParam ? b->minimum() : b->maximum();
    case PBM_SETPOS: {
        int old = b->value();
        // QProgressBar ignores a value outside its range, so it is brought to the nearer end: with
        // 0 to 100, a position of 130 shows as 100.
        b->setValue(std::clamp(static_cast<int>(wParam), b->minimum(), b->maximum()));
        return old;
    }
    case PBM_GETPOS: return b->value();
    case PBM_SETSTEP: {
        int old = m_step;
        m_step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        int old = b->value();
        int next = old + m_step;
        // A step past the maximum starts again from the minimum with what is left over: from 95
        // with step 10 in 0 to 100, next is 105 and the bar goes to 5. Landing right on the
        // maximum does not wrap.
        b->setValue(next > b->maximum() ? b->minimum() + (next - b->maximum()) : next);
        return old;
    }
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}

QWidget* SliderHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new HostWidget<QSlider>(this, (m_style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    w->setRange(0, 100);
    HWND hwnd = m_hwnd;
    // Qt's slider actions become the scroll codes that a Win32 trackbar sends to its parent.
    // Adding to the value is "down" and subtracting is "up", for a horizontal slider as well.
    QObject::connect(w, &QSlider::actionTriggered, [hwnd](int action) {
        auto* h = static_cast<SliderHost*>(HostOf(hwnd));
        if (!h)
            return;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: h->Scroll(SB_LINEDOWN); break;
        case QAbstractSlider::SliderSingleStepSub: h->Scroll(SB_LINEUP); break;
        case QAbstractSlider::SliderPageStepAdd: h->Scroll(SB_PAGEDOWN); break;
        case QAbstractSlider::SliderPageStepSub: h->Scroll(SB_PAGEUP); break;
        case QAbstractSlider::SliderMove: h->Scroll(SB_THUMBTRACK); break;
        }
    });
    // The parent gets the final position first and then the end marker, which tells it that the
    // drag is over.
    QObject::connect(w, &QSlider::sliderReleased, [hwnd] {
        if (auto* h = static_cast<SliderHost*>(HostOf(hwnd))) {
            h->Scroll(SB_THUMBPOSITION);
            h->Scroll(SB_ENDSCROLL);
        }
    });
    Attach(w, w);
    return w;
}

// Tells the parent of a movement with WM_VSCROLL or WM_HSCROLL, by the slider's direction. During
// a drag Qt updates sliderPosition() before value(), so the former is used while the thumb is
// held. The message is posted, so the parent handles it after the Qt signal has finished.
// MAKEWPARAM leaves 16 bits for the position.
void SliderHost::Scroll(UINT code)
{
    if (!m_parent || !Slider())
        return;
    UINT msg = Slider()->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
    int pos = Slider()->isSliderDown() ? Slider()->sliderPosition() : Slider()->value();
    ::PostMessageW(m_parent, msg, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(m_hwnd));
}

LRESULT SliderHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QSlider* s = Slider();
    if (!s)
        return WindowHost::ClassProc(message, wParam, lParam);
    switch (message) {
    case TBM_GETPOS: return s->value();
    case TBM_SETPOS:
        // The owner that sets the position knows it already, so the widget announces nothing; the
        // thumb still moves.
        s->blockSignals(true);
        s->setValue(static_cast<int>(lParam));
        s->blockSignals(false);
        return 0;
    case TBM_SETRANGEMIN: s->setMinimum(static_cast<int>(lParam)); return 0;
    case TBM_SETRANGEMAX: s->setMaximum(static_cast<int>(lParam)); return 0;
    case TBM_GETRANGEMIN: return s->minimum();
    case TBM_GETRANGEMAX: return s->maximum();
    case TBM_SETPAGESIZE: {
        int old = s->pageStep();
        s->setPageStep(static_cast<int>(lParam));
        return old;
    }
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}
