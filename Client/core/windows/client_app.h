// The application object of Lanmoor: decides whether this process may run
// (uninstall request, one client at a time), prepares the data folders and
// the global objects, creates the hidden main window and hands over to it;
// ExitInstance undoes what outlives the main window.
#pragma once

#include "client_main_frame.h"
#include "copydata.h"
#include "cwinapp.h"
#include "pending_web_command.h"
#include "startup_rules.h"

constexpr const char16_t* kMainWindowClass = u"CZWPeldraFrame";
constexpr const char16_t* kSingleInstanceMutex = u"LanmoorMutex";
constexpr const char16_t* kAutostartName = u"Lanmoor";
constexpr UINT IDD_MAIN_FRAME = 102;

class CClientApp : public CWinApp {
public:
    explicit CClientApp(MainFrameFactory mainFrameFactory);
    ~CClientApp() override;

    // The part of the command line after the program name.
    void SetCommandLine(const CString& commandLine) { m_strCommandLine = commandLine; }

    BOOL InitInstance() override;
    int ExitInstance() override;
    // 0: go on with start-up; non-zero: end the process quietly.
    int CheckStartup();
    // Always 1.
    int RunUninstall();

    IClientMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    HANDLE GetInstanceMutex() const { return m_hInstanceMutex; }

    // Filled by the main window's WM_COPYDATA, taken by its dispatch.
    PendingWebCommand m_webCommand;

private:
    void RestoreFrameRect(CWnd* frame);

    MainFrameFactory m_mainFrameFactory;
    std::unique_ptr<IClientMainFrame> m_mainFrame;
    CString m_strCommandLine;
    HANDLE m_hInstanceMutex = nullptr;
    bool m_bStartedUp = false;
};

CClientApp* GetClientApp();

// Deletes a folder and everything below it, then the folder itself; a
// symbolic link inside is removed as a link, its target kept.
BOOL DeleteDirectoryTree(const CString& path);
// The folder that holds the program folder, plus "ZWCache"; empty when the
// program folder has no parent.
CString UninstallCacheFolder(const CString& programFolder);
// The player control in its sub-folder of the program folder: its two
// exports run when the file and the export are there; failures are ignored.
void RegisterPlayerControl();
void UnregisterPlayerControl();
