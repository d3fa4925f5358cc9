// Buttons: push buttons, check boxes, radio buttons and owner-drawn ones.
#include "control_hosts.h"

#include <QStyleOptionButton>
#include <QStylePainter>

// Buttons -------------------------------------------------------------------

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton o;
    o.initFrom(this);
    o.text = text();
    if (isDown())
        o.state |= QStyle::State_Sunken;
    o.state |= check == BST_CHECKED ? QStyle::State_On : check == BST_INDETERMINATE ? QStyle::State_NoChange
                                                                                    : QStyle::State_Off;
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: p.drawControl(QStyle::CE_CheckBox, o); break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: p.drawControl(QStyle::CE_RadioButton, o); break;
    // The frame's top edge sits half a text line down, so the caption straddles it. The order
    // matters: the frame is drawn first, then the fill wipes the piece of line behind the caption,
    // then the text goes on top.
    case BS_GROUPBOX:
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
    // The handler keeps the window handle and looks the host up at each click, so a click that
    // arrives after the host is gone does nothing.
    HWND hwnd = m_hwnd;
    QObject::connect(w, &QAbstractButton::clicked, [hwnd] {
        auto* h = static_cast<ButtonHost*>(HostOf(hwnd));
        if (!h)
            return;
        // The automatic styles change their check before the owner hears of the click.
        DWORD t = h->Type();
        // Two states: checked becomes unchecked, and anything else, indeterminate included,
        // becomes checked. The three-state style below steps 0, 1, 2 and back to 0.
        if (t == BS_AUTOCHECKBOX)
            h->Button()->check = h->Button()->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        else if (t == BS_AUTO3STATE)
            h->Button()->check = (h->Button()->check + 1) % 3;
        else if (t == BS_AUTORADIOBUTTON)
            h->CheckRadio();
        h->Button()->update();
        // This comes last because the owner's handler may destroy the button; h is not used after
        // it.
        h->Command(BN_CLICKED);
    });
    Attach(w, w);
    return w;
}

// Unchecks the other BS_AUTORADIOBUTTON children of the same parent, then checks this one.
// Siblings that are not buttons fail the cast and are skipped. The siblings are repainted here,
// this button by the click handler.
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
        Button()->setText(gdi::StripPrefix(ToQ(m_text)));
}

void ButtonHost::ApplyStyle()
{
    if (!Button())
        return;
    Button()->type = Type();
    // Tells Qt that the painting covers the whole widget, so Qt does not clear the background
    // first. That holds only for the owner-drawn type.
    Button()->setAttribute(Qt::WA_OpaquePaintEvent, Type() == BS_OWNERDRAW);
    Button()->update();
}

LRESULT ButtonHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonWidget* b = Button();
    switch (message) {
    case BM_GETCHECK: return b ? b->check : 0;
    case BM_SETCHECK:
        // Push buttons and owner-drawn ones have no check to set, so the message leaves them as
        // they are.
        if (b && Type() != BS_PUSHBUTTON && Type() != BS_DEFPUSHBUTTON && Type() != BS_OWNERDRAW) {
            b->check = static_cast<int>(wParam);
            b->update();
        }
        return 0;
    case BM_GETSTATE:
        // The check value sits in the low bits with the flags added on top: a checked button that
        // has the focus returns 1 | 8 = 9.
        return (b ? static_cast<LRESULT>(b->check) : 0) | (b && (b->isDown() || m_pushed) ? BST_PUSHED : 0) |
               (b && b->hasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        m_pushed = wParam != 0;
        if (b)
            b->setDown(m_pushed);
        return 0;
    case BM_SETSTYLE:
        // Only the low 16 bits, the button's own styles, are replaced; the window styles above
        // them stay. 0x50010000 with wParam 0xB becomes 0x5001000B.
        m_style = (m_style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        ApplyStyle();
        return 0;
    case BM_CLICK:
        if (b)
            b->click();
        return 0;
    case WM_PAINT:
        // The parent does the drawing, so a button without one falls through to the base class, as
        // does a WM_PAINT that carries a wParam.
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
            // The rectangle is in the button's own coordinates, so it starts at 0, 0 whatever the
            // button's place in the parent.
            d.rcItem = {0, 0, b ? b->width() : 0, b ? b->height() : 0};
            ::SendMessageW(m_parent, WM_DRAWITEM, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&d));
            // The paint ends only after SendMessageW has returned, since the parent draws into dc
            // during that call.
            EndPaint(dc);
            return 0;
        }
        break;
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}
