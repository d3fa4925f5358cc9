// Turning the layer on: the Qt application, the fonts the client names, the
// built-in window classes and the message pump; and off again before exit.
#include "window_host.h"

#include "cwinapp.h"
#include "gdi_internal.h"
#include "message_queue.h"
#include "window_registry.h"
#include "winuser.h"

#include "cross_process_send.h"
#include "window_message_sender.h"

#include <QApplication>
#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontMetrics>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

void ClearTempDCs();
void ClearTempGdiObjects();
void ClearTempMenus();
void RegisterStandardControls();
void RemoveAllNotifyIcons();

namespace {

void ReportDrawing(HWND window, const QRect& rect)
{
    if (WindowHost* h = HostOf(window))
        h->Flush(rect);
}

// The faces the client asks for, mapped onto fonts Debian ships; the CJK
// face covers the Chinese texts.
void SetUpFonts()
{
    const QStringList cjk{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "DejaVu Sans"};
    for (const char* face : {"宋体", "新宋体", "微软雅黑", "黑体", "SimSun", "NSimSun", "Microsoft YaHei", "SimHei",
                             "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "System"})
        QFont::insertSubstitutions(QString::fromUtf8(face), cjk);
    const QStringList latin{"DejaVu Sans", "WenQuanYi Micro Hei"};
    for (const char* face : {"Arial", "Tahoma", "Verdana", "Segoe UI", "Helvetica"})
        QFont::insertSubstitutions(QString::fromUtf8(face), latin);
    QFont::insertSubstitutions("Fixedsys", {"DejaVu Sans Mono", "WenQuanYi Micro Hei"});
    QFont::insertSubstitutions("Courier New", {"DejaVu Sans Mono", "WenQuanYi Micro Hei"});
    QApplication::setFont(gdi::DefaultGuiFont()->font);
}

// Sends from the UI-free libraries: to a window of this process through the
// layer's queue, to any other through the cross-process windows.
LRESULT SendFromLibrary(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs, DWORD_PTR* result)
{
    if (IsWindow(window))
        return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_BLOCK, timeoutMs, result);
    return SendCrossProcessMessageTimeout(window, message, wParam, lParam, SMTO_BLOCK, timeoutMs, result);
}

WindowHost* DialogHost(CWnd* wnd, HWND hwnd)
{
    auto* h = new WindowHost(wnd, hwnd);
    h->m_dialog = true;
    return h;
}

} // namespace

namespace {
std::thread* g_busConnect = nullptr;
std::thread* g_fontWarmUp = nullptr;
}

void MakeApplication(int& argc, char** argv)
{
    // The font configuration's first load (its files and caches) is the
    // longest step of the first text drawn; it runs beside the toolkit's
    // start, which does not touch fonts.
    std::thread fonts([] { FcInit(); });
    new QApplication(argc, argv);
    fonts.join();
    // The accessibility bridge waits for the session bus with the first
    // item view made (where there is none, for a failed start of one);
    // connected from here meanwhile, it finds the connection made.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        g_busConnect = new std::thread([] { QDBusConnection::sessionBus(); });
}

void EnsureWindowLayer()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "ostrel";
        static char* argv[] = {name, nullptr};
        MakeApplication(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    SetUpFonts();
    // The font database's first fill (every installed font's entry, the
    // fallbacks of the dialog font's scripts) runs beside the settings' load
    // and the first windows' making, which wait for it under the database's
    // own lock only when they measure text before it is done.
    g_fontWarmUp = new std::thread([font = QApplication::font()] {
        QFontMetrics metrics(font);
        metrics.horizontalAdvance(QString::fromUtf8("用户登录 Login"));
    });
    gdi::SetDrawReport(&ReportDrawing);
    RegisterHostClass(u"AfxWnd", nullptr, nullptr, CS_DBLCLKS);
    RegisterHostClass(WC_DIALOG, &DialogHost, nullptr, CS_DBLCLKS);
    RegisterStandardControls();
    SetWindowMessageSender(&SendFromLibrary);
    queue::Start();
}

namespace {

std::vector<std::function<void()>>& ShutdownSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

} // namespace

void AtWindowLayerShutdown(std::function<void()> step)
{
    if (step)
        ShutdownSteps().push_back(std::move(step));
}

void ShutdownWindowLayer()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    AbandonPendingSends();
    // A window may take owned ones with it; one that stays after a few
    // rounds is left to the application's end.
    for (int round = 0; round < 4; ++round) {
        const std::vector<HWND> open = registry::TopLevelWindows();
        if (open.empty())
            break;
        for (HWND window : open)
            if (IsWindow(window))
                DestroyWindow(window);
    }
    std::vector<std::function<void()>> steps;
    steps.swap(ShutdownSteps());
    for (const std::function<void()>& step : steps)
        step();
    RemoveAllNotifyIcons();
    queue::ClearTempObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    queue::Stop();
    for (std::thread** helper : {&g_busConnect, &g_fontWarmUp}) {
        if (*helper) {
            (*helper)->join();
            delete std::exchange(*helper, nullptr);
        }
    }
    delete app;
}

void queue::ClearTempObjects()
{
    ClearTempDCs();
    ClearTempGdiObjects();
    ClearTempMenus();
}
