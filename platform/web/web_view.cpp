/*
 * Creates web views through a replaceable factory and holds the process-wide handler for page
 * control calls. While the factory is empty, CreateWebView makes a LazyWebView instead. Factory
 * and handler live in function-local statics, built on first use, so start-up order does not
 * matter.
 */
#include "web_view.h"

#include "engine_module.h"
#include "lazy_web_view.h"
#include "ticks.h"
#include "window_host.h"

#include <QString>
#include <QUrl>

namespace web {

namespace {
WebViewFactory& Factory()
{
    static WebViewFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<IWebView> CreateWebView(HWND parent, ViewKind kind, WebViewSink* sink)
{
    if (!::IsWindow(parent))
        return nullptr;
    return Factory() ? Factory()(parent, kind, sink) : std::make_unique<LazyWebView>(parent, kind, sink);
}

void SetWebViewFactory(WebViewFactory factory) { Factory() = std::move(factory); }

const PageControlHandler& CurrentPageControlHandler()
{
    static PageControlHandler handler;
    return handler;
}

void SetPageControlHandler(PageControlHandler handler)
{
    // The cast is well defined because the static itself is not const, just the reference handed
    // out.
    const_cast<PageControlHandler&>(CurrentPageControlHandler()) = std::move(handler);
}

std::u16string ProgramFolderUrl()
{
    return QUrl::fromLocalFile(QString::fromStdString(ProgramFolderPath())).toString(QUrl::FullyEncoded).toStdU16String();
}

bool OfferToWindows(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    MSG msg{parent, message, wParam, lParam, GetTickCount(), cursor};
    return WalkPreTranslate(msg);
}

} // namespace web
