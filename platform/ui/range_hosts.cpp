// Progress bars and track bars.
#include "control_hosts.h"

#include <QStyle>

#include <algorithm>
#include <cmath>

// Progress bars and sliders -------------------------------------------------

QWidget* ProgressHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new HostWidget<QProgressBar>(this, parent);
    w->setRange(0, 100);
    // A new QProgressBar holds -1, so the start position is set explicitly.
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
        // The old range goes back as two 16-bit halves, minimum in the low word: 0 to 100 returns
        // 0x00640000. PBM_SETRANGE takes its new limits in the same layout, while PBM_SETRANGE32
        // takes them as full integers.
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
        // QProgressBar::setValue ignores a value outside the range, so it is clamped to move the
        // bar to the nearest end instead.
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
        // A step past the maximum wraps round and keeps the excess: in 0 to 100, a step of 10 from
        // 95 gives 105 and so lands on 5. Reaching the maximum exactly does not wrap.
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
    // The handlers capture the window handle and look the host up at each signal, so they do
    // nothing once the handle has no host.
    HWND hwnd = m_hwnd;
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
    QObject::connect(w, &QSlider::sliderReleased, [hwnd] {
        if (auto* h = static_cast<SliderHost*>(HostOf(hwnd))) {
            // The parent gets the final position first and then the end of the scroll.
            h->Scroll(SB_THUMBPOSITION);
            h->Scroll(SB_ENDSCROLL);
        }
    });
    Attach(w, w);
    return w;
}

// Reports to the parent as a scroll bar would, with the code in the low word and the position in
// the high word, which keeps only 16 bits of it. The message is posted, so the parent handles it
// after the slider's own signal handling has gone on.
void SliderHost::Scroll(UINT code)
{
    if (!m_parent || !Slider())
        return;
    UINT msg = Slider()->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
    int pos = Slider()->isSliderDown() ? Slider()->sliderPosition() : Slider()->value();
    ::PostMessageW(m_parent, msg, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(m_hwnd));
}

// Tells left-button and move messages sent by other code from those that OnQtEvent is delivering.
// The latter have a scope with the same message whose called flag is still clear, and they go on
// to the base handling; the others have no Qt event behind them and are acted out by
// ForwardedMouse.
bool SliderHost::IsForwardedMouse(UINT message) const
{
    if (message != WM_LBUTTONDOWN && message != WM_MOUSEMOVE && message != WM_LBUTTONUP)
        return false;
    return !(m_scope && !m_scope->called && m_scope->message == message);
}

LRESULT SliderHost::ForwardedMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    QSlider* s = Slider();
    bool vertical = s->orientation() == Qt::Vertical;
    int pixel = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        m_forwardDrag = true;
        m_dragStartPixel = pixel;
        m_dragStartValue = s->value();
        // Marking the slider as held makes Scroll report sliderPosition() during the drag.
        s->setSliderDown(true);
        break;
    case WM_MOUSEMOVE: {
        if (!m_forwardDrag || !(wParam & MK_LBUTTON))
            break;
        int length = vertical ? s->height() : s->width();
        // The handle's own length is not part of its travel, and the lower limit of 1 avoids a
        // division by zero on a tiny slider.
        int span = std::max(1, length - s->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, s));
        double perPixel = static_cast<double>(s->maximum() - s->minimum()) / span;
        // Travel is measured from the press and not from the last move, so rounding errors do not
        // add up. In 0 to 100 with a span of 200 pixels, a pixel is worth 0.5, and 30 pixels move
        // the value by 15.
        int travel = static_cast<int>(std::lround((pixel - m_dragStartPixel) * perPixel));
        // Pixels count downwards while a vertical QSlider's values rise upwards by default, hence
        // the sign. Setting the position raises SliderMove, which reaches the parent as
        // SB_THUMBTRACK.
        s->setSliderPosition(m_dragStartValue + (vertical ? -travel : travel));
        break;
    }
    case WM_LBUTTONUP:
        if (m_forwardDrag) {
            m_forwardDrag = false;
            // Letting go emits sliderReleased, whose handler sends the parent the closing scroll
            // codes.
            s->setSliderDown(false);
        }
        break;
    }
    return 0;
}

LRESULT SliderHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QSlider* s = Slider();
    if (!s)
        return WindowHost::ClassProc(message, wParam, lParam);
    // This comes before the switch and relies on the null check above, as ForwardedMouse uses the
    // slider unchecked.
    if (IsForwardedMouse(message))
        return ForwardedMouse(message, wParam, lParam);
    switch (message) {
    case TBM_GETPOS: return s->value();
    case TBM_SETPOS:
        // With signals blocked, a position set by the program is not announced as a change by the
        // slider.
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
