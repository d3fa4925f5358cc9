/*
 * Shows a drag rectangle as a half-tone child widget of a top-level window. Show creates the
 * widget on first use and only moves it on later calls, while Hide deletes it and resets the
 * state. The untyped m_widget points to a heap QPointer, which turns null when Qt destroys the
 * widget along with its parent.
 */
#include "drag_overlay.h"

#include "window_host.h"

#include <QPainter>
#include <QPointer>

namespace {

class Overlay : public QWidget {
public:
    explicit Overlay(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QBrush(QColor(0x80, 0x80, 0x80), Qt::Dense4Pattern));
    }
};

QPointer<QWidget>* Slot(void* w) { return static_cast<QPointer<QWidget>*>(w); }

} // namespace

void CDragOverlay::Show(CWnd* over, const RECT& screenRect)
{
    CWnd* top = over ? over->GetTopLevelParent() : nullptr;
    WindowHost* host = top ? HostOf(top->m_hWnd) : nullptr;
    if (!host || !host->Widget() || screenRect.right <= screenRect.left || screenRect.bottom <= screenRect.top) {
        Hide();
        return;
    }
    // Another top-level window, or an overlay that died with its parent, calls for a new widget.
    if (m_widget && (m_top != top->m_hWnd || !*Slot(m_widget)))
        Hide();
    if (!m_widget) {
        m_widget = new QPointer<QWidget>(new Overlay(host->Widget()));
        m_top = top->m_hWnd;
    }
    QWidget* w = *Slot(m_widget);
    QPoint at = host->Widget()->mapFromGlobal(QPoint(screenRect.left, screenRect.top));
    w->setGeometry(at.x(), at.y(), screenRect.right - screenRect.left, screenRect.bottom - screenRect.top);
    w->raise();
    w->show();
    m_rect = screenRect;
}

void CDragOverlay::Hide()
{
    if (!m_widget)
        return;
    auto* slot = Slot(m_widget);
    // Deleting null is harmless, which covers a widget already gone.
    delete slot->data();
    delete slot;
    m_widget = nullptr;
    m_top = nullptr;
    m_rect = RECT{};
}
