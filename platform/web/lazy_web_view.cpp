/*
 * Puts off making a web view until its parent window is first shown or a call needs the page, and
 * then until the engine gate lets it start. Calls made before that wait in a queue and are
 * replayed in order once the page exists; for geometry and scroll bars only the latest value is
 * kept. Want asks for the page, Make creates it, and Use is the way in for calls that need it.
 */
#include "lazy_web_view.h"

#include "engine_gate.h"
#include "engine_module.h"
#include "window_host.h"

#include <QEvent>
#include <QWidget>

namespace web {

LazyWebView::LazyWebView(HWND parent, ViewKind kind, WebViewSink* sink) : m_parent(parent), m_kind(kind), m_sink(sink)
{
    WindowHost* host = HostOf(parent);
    m_parentWidget = host ? host->Widget() : nullptr;
    // Without a host widget there is no show event to wait for; the first call through Use then
    // asks for the page.
    if (!m_parentWidget)
        return;
    if (m_parentWidget->isVisible())
        Want();
    else
        m_parentWidget->installEventFilter(this);
}

LazyWebView::~LazyWebView()
{
    *m_alive = false;
    if (m_parentWidget)
        m_parentWidget->removeEventFilter(this);
}

// Returns false so that the parent still gets the event itself.
bool LazyWebView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_parentWidget && e->type() == QEvent::Show)
        Want();
    return false;
}

void LazyWebView::Want()
{
    if (m_wanted)
        return;
    // Set before the gate is asked, so a second show event or call cannot request another page.
    m_wanted = true;
    if (m_parentWidget)
        m_parentWidget->removeEventFilter(this);
    // The gate may run this after the view is gone. The lambda holds its own handle to the flag
    // the destructor clears, and tests it before touching this.
    WhenEngineMayStart([this, alive = m_alive] {
        if (*alive)
            Make();
    });
}

void LazyWebView::Make()
{
    const EngineEntry* engine = Engine();
    // The parent window may have been destroyed while the gate was waited for.
    if (!engine || !::IsWindow(m_parent))
        return;
    m_page = engine->createView(m_parent, m_kind, m_sink);
    if (!m_page)
        return;
    // Size and scroll bars go in ahead of the queued calls, so a first navigation already meets
    // them.
    if (m_geometry)
        m_page->SetGeometry(*m_geometry);
    if (m_scrollBars)
        m_page->SetScrollBars(*m_scrollBars);
    std::vector<std::function<void(IWebView&)>> calls;
    // Empties the member before the replay. As m_page is set by now, a call made from inside a
    // replayed one runs at once instead of being queued.
    calls.swap(m_calls);
    for (const auto& call : calls)
        call(*m_page);
}

void LazyWebView::Use(std::function<void(IWebView&)> call)
{
    if (m_page) {
        call(*m_page);
        return;
    }
    m_calls.push_back(std::move(call));
    // A queued call asks for the page even while the parent is still hidden.
    Want();
}

void LazyWebView::SetGeometry(const RECT& rect)
{
    // Kept without asking for the page, so laying out a hidden window does not start the engine.
    m_geometry = rect;
    if (m_page)
        m_page->SetGeometry(rect);
}

void LazyWebView::Navigate(const std::u16string& url)
{
    // Captured by copy, as the call may run long after the caller's string is gone.
    Use([url](IWebView& page) { page.Navigate(url); });
}

void LazyWebView::Reload()
{
    Use([](IWebView& page) { page.Reload(); });
}

void LazyWebView::LoadEmptyDocument(const std::u16string& baseUrl)
{
    Use([baseUrl](IWebView& page) { page.LoadEmptyDocument(baseUrl); });
}

void LazyWebView::RunSteps(const std::vector<PaneStep>& steps, std::function<void(const std::vector<StepAnswer>&)> done)
{
    Use([steps, done = std::move(done)](IWebView& page) { page.RunSteps(steps, done); });
}

void LazyWebView::CallFunction(const std::u16string& name, const std::vector<ScriptValue>& args)
{
    Use([name, args](IWebView& page) { page.CallFunction(name, args); });
}

void LazyWebView::Evaluate(const std::u16string& expression, std::function<void(const std::u16string&)> done)
{
    Use([expression, done = std::move(done)](IWebView& page) { page.Evaluate(expression, done); });
}

// A page not made yet has nothing selected.
std::u16string LazyWebView::SelectedText() const { return m_page ? m_page->SelectedText() : std::u16string(); }

void LazyWebView::SelectAll()
{
    Use([](IWebView& page) { page.SelectAll(); });
}

void LazyWebView::SetScrollBars(bool shown)
{
    m_scrollBars = shown;
    if (m_page)
        m_page->SetScrollBars(shown);
}

} // namespace web
