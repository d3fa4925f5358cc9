/*
 * Holds the application object and takes the program from start to exit. Constructing a CWinApp
 * puts it in g_app, so one must exist before AfxWinMain looks for it. AfxWinMain starts the window
 * layer, runs the object's InitInstance, Run and ExitInstance, and shuts the layer down last. The
 * profile calls build the settings file's path anew each time from GetAppPath and
 * m_pszProfileName.
 */
#include "cwinapp.h"

#include "paths.h"
#include "profile.h"
#include "window_host.h"

#include <QApplication>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName ? appName : u"")
{
    g_app = this;
    m_pszProfileName = m_pszAppName + u".ini";
}

CWinApp::~CWinApp()
{
    // A CWinApp constructed later has replaced this one in g_app and must stay there.
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run()
{
    RunMessageLoop();
    AbandonPendingSends(); // no worker waits on a window from here on
    return ExitInstance();
}

CString CWinApp::GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue)
{
    char16_t buffer[1024];
    CString file = GetAppPath() + m_pszProfileName;
    GetPrivateProfileStringW(section, entry, defaultValue ? defaultValue : u"", buffer, 1024, file);
    return CString(buffer);
}

UINT CWinApp::GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue)
{
    return GetPrivateProfileIntW(section, entry, defaultValue, GetAppPath() + m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value)
{
    return WritePrivateProfileStringW(section, entry, value, GetAppPath() + m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value)
{
    return WriteProfileString(section, entry, CString(FormatText(u"%d", value)));
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void InitWindowLayer(int argc, char** argv)
{
    if (!QCoreApplication::instance() && argv) {
        // Static because QApplication keeps a reference to the argument count for its whole life.
        static int count = argc;
        MakeApplication(count, argv);
    }
    EnsureWindowLayer();
}

int RunMessageLoop()
{
    EnsureWindowLayer();
    return QApplication::exec();
}

int AfxWinMain(int argc, char** argv)
{
    InitWindowLayer(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    // Run ends with ExitInstance itself, so it is called here just when the loop is skipped.
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    ShutdownWindowLayer();
    return code;
}
