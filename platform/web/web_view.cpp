#include "web_view.h"

#include "ticks.h"
#include "window_host.h"

namespace web {

std::unique_ptr<IWebView> CreateEngineView(HWND parent, ViewKind kind, WebViewSink* sink); // web_engine_view.cpp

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
    return Factory() ? Factory()(parent, kind, sink) : CreateEngineView(parent, kind, sink);
}

void SetWebViewFactory(WebViewFactory factory) { Factory() = std::move(factory); }

const PageControlHandler& CurrentPageControlHandler()
{
    static PageControlHandler handler;
    return handler;
}

void SetPageControlHandler(PageControlHandler handler)
{
    const_cast<PageControlHandler&>(CurrentPageControlHandler()) = std::move(handler);
}

bool OfferToWindows(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    MSG msg{parent, message, wParam, lParam, GetTickCount(), cursor};
    return WalkPreTranslate(msg);
}

} // namespace web
