// Combo boxes.
#include "control_hosts.h"

#include <QAbstractItemView>
#include <functional>

// Combo boxes ---------------------------------------------------------------

namespace {

// Puts a QComboBox behind the messages of a Win32 combo box and translates both ways. Signals from
// the widget update m_text and go to the owner as CBN_ notifications, while CB_ messages arrive in
// ClassProc and act on the widget. Where ClassProc fills, empties or selects with signals blocked,
// it copies the resulting text to m_text itself. The signal lambdas keep the window handle and
// look the host up at each call, so a missing host is skipped.
class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void(bool)> popup;
    void showPopup() override
    {
        // The owner is told before the list opens, so it can still fill the items and the colours
        // are in place when the list appears.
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

// Searches from the item after start and wraps round, ending with start itself: with 3 items and
// start 1 it tries 2, 0, 1. A start of -1 begins at item 0. An empty box skips the loop, so % n
// never divides by zero.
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
    w->setEditable((m_style & 3) == CBS_DROPDOWN || (m_style & 3) == CBS_SIMPLE);
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setMaxVisibleItems(12);
    HWND hwnd = m_hwnd;
    auto host = [hwnd] { return static_cast<ComboHost*>(HostOf(hwnd)); };
    QObject::connect(w, QOverload<int>::of(&QComboBox::activated), [host](int) {
        if (ComboHost* h = host()) {
            h->m_text = FromQ(h->Combo()->currentText());
            h->Command(CBN_SELCHANGE);
            // The owner may destroy the combo while handling CBN_SELCHANGE, so the host is looked
            // up again before h is used.
            if (host())
                h->Command(CBN_SELENDOK);
        }
    });
    QObject::connect(w, &QComboBox::editTextChanged, [host](const QString& t) {
        if (ComboHost* h = host()) {
            h->m_text = FromQ(t);
            h->Command(CBN_EDITCHANGE);
        }
    });
    // Must follow setEditable, which is what creates the line edit.
    ForwardKeys(this, w->lineEdit());
    w->popup = [host](bool shown) {
        if (ComboHost* h = host()) {
            if (shown)
                h->ApplyListColors();
            h->Command(shown ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
    };
    Attach(w, w);
    return w;
}

// Asks the parent for the list's colours the way Windows does: the parent sets a text colour on a
// scratch DC and returns a background brush. The text colour must be read before DeleteDC. Without
// a brush, or with a hollow one, the background stays as it was.
void ComboHost::ApplyListColors()
{
    QAbstractItemView* view = Combo() ? Combo()->view() : nullptr;
    if (!m_parent || !view)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    auto brush = gdi::Get<gdi::Brush>(reinterpret_cast<HBRUSH>(
        ::SendMessageW(m_parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hwnd))));
    QPalette pal = view->palette();
    pal.setColor(QPalette::Text, gdi::ToQColor(GetTextColor(dc)));
    if (brush && !brush->hollow)
        pal.setColor(QPalette::Base, gdi::ToQColor(brush->color));
    DeleteDC(dc);
    view->setPalette(pal);
}

void ComboHost::ApplyText()
{
    if (Combo() && Combo()->isEditable())
        Combo()->setEditText(ToQ(m_text));
}

LRESULT ComboHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QComboBox* c = Combo();
    if (!c)
        return WindowHost::ClassProc(message, wParam, lParam);
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        QString text = ToQ(reinterpret_cast<LPCWSTR>(lParam));
        // An index past the end is cut to the count and -1 appends: with 3 items, 7 and -1 both
        // give 3.
        int at = message == CB_INSERTSTRING && index >= 0 ? std::min(index, c->count()) : c->count();
        if (message == CB_ADDSTRING && (m_style & CBS_SORT)) {
            // Passes equal strings, so a new duplicate lands after the ones already there.
            at = 0;
            while (at < c->count() && c->itemText(at).compare(text, Qt::CaseInsensitive) <= 0)
                ++at;
        }
        c->blockSignals(true);
        c->insertItem(at, text);
        c->blockSignals(false);
        // The first item of an empty box becomes its text: the window text says so.
        m_text = FromQ(c->currentText());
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
        if (c->lineEdit())
            c->lineEdit()->clear(); // the edit is emptied too
        c->blockSignals(false);
        m_text = FromQ(c->currentText());
        return 0;
    case CB_GETCOUNT: return c->count();
    case CB_GETCURSEL: return c->currentIndex();
    // An index out of range clears the selection and returns -1.
    case CB_SETCURSEL:
        c->blockSignals(true);
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
        c->blockSignals(false);
        m_text = FromQ(c->currentText());
        return index >= 0 && index < c->count() ? index : -1;
    case CB_GETLBTEXT: return index >= 0 && index < c->count() ? CopyText(c->itemText(index), lParam) : -1;
    case CB_GETLBTEXTLEN: return index >= 0 && index < c->count() ? c->itemText(index).size() : -1;
    case CB_SETITEMDATA:
        if (index < 0 || index >= c->count())
            return -1;
        c->setItemData(index, static_cast<qlonglong>(lParam), kDataRole);
        return 0;
    case CB_GETITEMDATA:
        return index >= 0 && index < c->count() ? static_cast<LRESULT>(c->itemData(index, kDataRole).toLongLong()) : -1;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return FindString(c, index, ToQ(reinterpret_cast<LPCWSTR>(lParam)), message == CB_FINDSTRINGEXACT);
    case CB_SHOWDROPDOWN:
        // Runs through the overrides in ComboWidget, so the owner gets CBN_DROPDOWN or CBN_CLOSEUP
        // here too.
        if (wParam)
            c->showPopup();
        else
            c->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE: return c->view() && c->view()->isVisible();
    case CB_LIMITTEXT:
        // Zero puts back 32767, the default of QLineEdit.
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
