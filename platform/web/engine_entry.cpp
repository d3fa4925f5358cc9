// The module's entry: the views and players of the real engine, with the
// engine set up before the first of them.
#include "engine_module.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

// Qt's own set-up of the context shared with web views, which the toolkit
// makes at its start when asked to (QtGui exports it).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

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
        // The engine asks the shared GL context for its format even when it
        // draws in software; one that is never created answers without
        // starting GL.
        if (!QOpenGLContext::globalShareContext())
            qt_gl_set_global_share_context(new QOpenGLContext(QCoreApplication::instance()));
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
