// Statics: text, bitmap or owner drawn; clicks with SS_NOTIFY.
#include "control_hosts.h"

// Statics -------------------------------------------------------------------

QWidget* StaticHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new HostWidget<QLabel>(this, parent);
    w->setTextFormat(Qt::PlainText);
    Attach(w, w);
    return w;
}

void StaticHost::ApplyText()
{
    // In a QLabel, setting text replaces the pixmap, so a bitmap static ignores its window text.
    if (Label() && (m_style & SS_TYPEMASK) != SS_BITMAP)
        Label()->setText((m_style & 0x80) ? ToQ(m_text) : gdi::StripPrefix(ToQ(m_text)));
}

void StaticHost::ApplyStyle()
{
    if (!Label())
        return;
    DWORD type = m_style & SS_TYPEMASK;
    // Types other than centre and right align left, but only the three plain text types wrap.
    Qt::Alignment a = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    Label()->setAlignment(a | ((m_style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
    Label()->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    // Tells Qt that painting covers the whole widget, so no background is drawn first; the owner
    // has to fill the full rectangle.
    Label()->setAttribute(Qt::WA_OpaquePaintEvent, type == SS_OWNERDRAW);
}

LRESULT StaticHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case STM_SETIMAGE: {
        // The previous handle goes back to the caller, and neither bitmap is deleted here. A
        // handle that yields no bitmap clears the label.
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
        if (m_style & SS_NOTIFY)
            Command(message == WM_LBUTTONUP ? STN_CLICKED : STN_DBLCLK);
        return 0;
    case WM_PAINT:
        // The parent draws this type. SendMessageW returns only after the parent has handled
        // WM_DRAWITEM, so the stack structure and the device context stay valid while it draws.
        // Without a parent, or with a wParam given, the base class paints.
        if ((m_style & SS_TYPEMASK) == SS_OWNERDRAW && !wParam && m_parent) {
            RECT r;
            BOOL erase;
            HDC dc = BeginPaint(&r, &erase);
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
