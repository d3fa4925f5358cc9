// The application object and the UI thread's message loop.
#pragma once

#include "cwnd.h"

#include <functional>

class CWinApp : public CObject {
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Runs the UI thread's loop until PostQuitMessage; returns ExitInstance().
    virtual int Run();

    CWnd* m_pMainWnd = nullptr;
    CString m_pszAppName;
    // The settings file behind the profile calls, relative to the program folder.
    CString m_pszProfileName;

    CString GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = nullptr);
    UINT GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue);
    BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value);
    BOOL WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value);
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Starts the window layer on this thread (the UI thread); argv may be null.
void InitWindowLayer(int argc, char** argv);
// Runs the UI thread's message loop until PostQuitMessage; returns its code.
int RunMessageLoop();
// The program's entry: InitInstance, then Run when it returned TRUE; the
// layer is shut down before it returns.
int AfxWinMain(int argc, char** argv);
// Ends the window layer before main returns, so that exit never meets the
// toolkit's threads: destroys the top-level windows still open, runs the
// steps other layers asked for (the web engine's pages go), and deletes the
// application object. Nothing of the layer works after it; a second call
// does nothing.
void ShutdownWindowLayer();
// A step of the shutdown, after the windows are gone and before the
// application object is deleted.
void AtWindowLayerShutdown(std::function<void()> step);
