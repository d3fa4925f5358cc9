// Edits: one line (QLineEdit) or several (QPlainTextEdit).
#include "control_hosts.h"
#include "window_registry.h"

#include <QRegularExpressionValidator>
#include <QTextBlock>

// Edits ---------------------------------------------------------------------

QWidget* EditHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    // The handler keeps the handle and looks the host up on each change, so it stops quietly when
    // none is found.
    HWND hwnd = m_hwnd;
    auto changed = [hwnd](const QString& text) {
        auto* h = static_cast<EditHost*>(HostOf(hwnd));
        if (!h)
            return;
        h->m_text = FromQ(text);
        registry::SetTitle(hwnd, h->m_text);
        h->Command(EN_CHANGE);
    };
    if (Multiline()) {
        auto* w = new ScrollHostWidget<QPlainTextEdit>(this, parent);
        w->setFrameShape(QFrame::NoFrame);
        // Skipped while ApplyText fills the widget: m_text already holds that text, and ApplyText
        // sends its own EN_CHANGE. Only edits made in the widget are copied back to m_text and the
        // registry.
        QObject::connect(w, &QPlainTextEdit::textChanged, [w, changed, this] {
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

// The cast trusts Multiline(), so its answer must stay the one MakeWidget chose the widget by.
QLineEdit* EditHost::Line() const { return Multiline() ? nullptr : static_cast<QLineEdit*>(m_widget.data()); }
QPlainTextEdit* EditHost::Text() const { return Multiline() ? static_cast<QPlainTextEdit*>(m_widget.data()) : nullptr; }
QWidget* EditHost::Surface() const { return Text() ? Text()->viewport() : m_widget.data(); }

void EditHost::ApplyText()
{
    m_settingText = true;
    if (Line())
        Line()->setText(ToQ(m_text));
    else if (Text())
        Text()->setPlainText(ToQ(m_text).replace("\r\n", "\n"));
    // Cleared before EN_CHANGE goes out, so that edits made in response to it are recorded again.
    m_settingText = false;
    Command(EN_CHANGE);
}

void EditHost::ApplyStyle()
{
    bool readOnly = (m_style & ES_READONLY) != 0;
    // Centre wins when both alignment bits are set.
    Qt::Alignment a = (m_style & ES_CENTER) ? Qt::AlignHCenter : (m_style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (QLineEdit* l = Line()) {
        l->setReadOnly(readOnly);
        l->setEchoMode((m_style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        l->setAlignment(a | Qt::AlignVCenter);
        l->setFocusPolicy(Qt::StrongFocus);
        // ES_NUMBER: typed text other than digits is refused.
        bool digits = (m_style & ES_NUMBER) != 0;
        // ApplyStyle can run many times; testing validator() keeps it from creating another one on
        // each run.
        if (digits && !l->validator())
            l->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), l));
        else if (!digits && l->validator())
            l->setValidator(nullptr);
    } else if (QPlainTextEdit* t = Text()) {
        t->setReadOnly(readOnly);
        // A horizontal scroll style means long lines run on; without it they wrap at the widget's
        // width.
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
        // Narrowed through LONG so that a -1 passed as an unsigned 32-bit value becomes negative
        // again.
        int from = static_cast<int>(static_cast<LONG>(wParam));
        int to = static_cast<int>(static_cast<LONG>(lParam));
        int length = static_cast<int>(m_text.size());
        if (from < 0) {
            from = to = -1;
        }
        // A negative or too large end means the end of the text: 0 and -1 on five characters
        // select all five.
        if (to < 0 || to > length)
            to = length;
        from = std::min(std::max(from, 0), length);
        if (l)
            l->setSelection(from, to - from);
        if (t) {
            QTextCursor c = t->textCursor();
            // The first setPosition places anchor and cursor together, the second drags only the
            // cursor; swapped, the selection would be lost.
            c.setPosition(from);
            c.setPosition(to, QTextCursor::KeepAnchor);
            t->setTextCursor(c);
        }
        return 0;
    }
    case EM_GETSEL: {
        int from = 0, to = 0;
        if (l) {
            // QLineEdit reports -1 as the start when nothing is selected, so the cursor position
            // serves as both ends.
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
        // Each half holds 16 bits: a selection from 3 to 7 returns 0x00070003. Positions above
        // 65535 come whole only through the two optional pointers.
        return MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to));
    }
    case EM_REPLACESEL: {
        QString text = ToQ(reinterpret_cast<LPCWSTR>(lParam));
        // Replaces the selection, or inserts at the cursor. m_settingText is not set, so the
        // change handler updates m_text and sends EN_CHANGE as it does for typing.
        if (l)
            l->insert(text);
        if (t)
            t->insertPlainText(text.replace("\r\n", "\n"));
        return 0;
    }
    case EM_LIMITTEXT:
        m_limit = static_cast<int>(wParam);
        // Zero lifts the limit: it goes back to QLineEdit's default of 32767, since a maximum
        // length of 0 would let no text in.
        if (l)
            l->setMaxLength(m_limit > 0 ? m_limit : 32767);
        return 0;
    case EM_GETLIMITTEXT: return m_limit > 0 ? m_limit : 30000;
    case EM_SETREADONLY:
        // The change is made in m_style and then applied, so a later ApplyStyle keeps it.
        m_style = wParam ? (m_style | ES_READONLY) : (m_style & ~ES_READONLY);
        ApplyStyle();
        return TRUE;
    case EM_GETLINECOUNT: return t ? t->document()->blockCount() : 1;
    case EM_CANUNDO: return l ? l->isUndoAvailable() : t && t->document()->isUndoAvailable();
    case EM_UNDO:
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
        if (t)
            t->textCursor().removeSelectedText();
        return 0;
    case WM_SETFOCUS:
        // The base class handles the focus change first; the parent is notified after that.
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
