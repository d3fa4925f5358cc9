// The update program's dialog on screen: the controls show what the update
// logic reports, failures ask Retry or Cancel, and Escape never cancels.
// Made only for a visible run.
#pragma once

#include "cdialog.h"
#include "cgdiobject.h"
#include "cprogressctrl.h"
#include "update_dlg_model.h"
#include "update_window.h"

#include <memory>

class CUpdateDlg : public CDialog, public IUpdateWindow {
public:
    static constexpr COLORREF kBackground = RGB(214, 234, 254);
    static const DialogResource kTemplate;

    explicit CUpdateDlg(const UpdateOptions& options);
    ~CUpdateDlg() override;

    // Creates the dialog modeless and hidden; the update starts at once.
    BOOL CreateUpdateDialog();
    int Result() const { return m_model->Result(); }
    bool Finished() const { return m_model->Finished(); }

    void SetStatusText(const CString& text) override;
    void SetFileProgress(int percent) override;
    void SetTotalRange(int files) override;
    void SetTotalProgress(int files) override;
    void EnableOK(bool enable) override;
    void EnableCancel(bool enable) override;
    bool AskRetry(const CString& text) override;
    void Post(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetTimer(UINT_PTR id, UINT periodMs) override;
    void KillTimer(UINT_PTR id) override;
    void Quit() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnUpdateProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFileStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnManifestStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CUpdateDlgModel> m_model;
    HWND m_postTarget = nullptr; // set before the worker starts, read by it
    CProgressCtrl m_fileProgress;
    CProgressCtrl m_totalProgress;
    CBrush m_background;
    CFont m_font;
    HICON m_hIcon = nullptr;
};
