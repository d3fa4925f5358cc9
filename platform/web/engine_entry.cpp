// The module's entry: the views and players of the real engine, with the
// engine set up before the first of them.
#include "engine_module.h"

#include <QByteArray>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace web {

std::unique_ptr<IWebView> CreateEngineView(HWND parent, ViewKind kind, WebViewSink* sink); // web_engine_view.cpp
std::unique_ptr<IFlashPlayer> CreateEngineFlashPlayer(HWND host, const FlashPlayerOptions& options,
                                                      FlashPlayerSink* sink); // flash_engine_player.cpp

namespace {

// Pages are drawn and composited in software, as every other window is. A
// GL scene in a window makes the toolkit composite the whole window on the
// GPU at each repaint of any part of it: on a machine without a graphics
// card (Mesa's software GL) a clock ticking in a room cost a core.
void SetUpEngine()
{
    static const bool done = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
        return true;
    }();
    (void)done;
}

std::unique_ptr<IWebView> MakeView(HWND parent, ViewKind kind, WebViewSink* sink)
{
    SetUpEngine();
    return CreateEngineView(parent, kind, sink);
}

std::unique_ptr<IFlashPlayer> MakeFlashPlayer(HWND host, const FlashPlayerOptions& options, FlashPlayerSink* sink)
{
    SetUpEngine();
    return CreateEngineFlashPlayer(host, options, sink);
}

const EngineEntry kEntry{&MakeView, &MakeFlashPlayer};

} // namespace

} // namespace web

extern "C" const web::EngineEntry* OstrelWebEngineEntry() { return &web::kEntry; }
