#include "engine_gate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <deque>

namespace web {

namespace {

// A window shown that has not reached the screen yet would wait for the
// engine: it is what the user looks at.
bool WindowWaitsToShow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !window->isExposed())
            return true;
    return false;
}

class Gate : public QObject {
public:
    void Add(std::function<void()> start)
    {
        if (m_open && m_waiting.empty()) {
            start();
            return;
        }
        m_waiting.push_back(std::move(start));
        if (m_open || m_checkPosted || m_watching)
            return;
        // After what the caller's turn still builds and shows.
        m_checkPosted = true;
        QMetaObject::invokeMethod(this, [this] { Check(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed() &&
            !m_openPosted) {
            // After the window has painted what the event exposed.
            m_openPosted = true;
            QMetaObject::invokeMethod(this, [this] { Open(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Check()
    {
        m_checkPosted = false;
        if (!WindowWaitsToShow()) {
            Open();
            return;
        }
        m_watching = true;
        qApp->installEventFilter(this);
        // A window that never reaches the screen (minimised at once) holds
        // the pages back no longer than this.
        QTimer::singleShot(kLongestWaitMs, this, [this] { Open(); });
    }

    void Open()
    {
        if (m_open)
            return;
        m_open = true;
        if (m_watching)
            qApp->removeEventFilter(this);
        m_watching = false;
        // The window's picture goes to the X server before the engine takes
        // the thread.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->connection())
            xcb_flush(x11->connection());
        RunNext();
    }

    void RunNext()
    {
        if (m_waiting.empty())
            return;
        std::function<void()> start = std::move(m_waiting.front());
        m_waiting.pop_front();
        start();
        if (!m_waiting.empty())
            QMetaObject::invokeMethod(this, [this] { RunNext(); }, Qt::QueuedConnection);
    }

    static constexpr int kLongestWaitMs = 2000;
    bool m_open = false;
    bool m_checkPosted = false;
    bool m_watching = false;
    bool m_openPosted = false;
    std::deque<std::function<void()>> m_waiting;
};

} // namespace

void WhenEngineMayStart(std::function<void()> start)
{
    static Gate* gate = new Gate; // lives with the process, as the engine does
    gate->Add(std::move(start));
}

} // namespace web
