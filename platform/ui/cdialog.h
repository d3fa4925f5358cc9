// Dialogs: modal (DoModal runs a nested loop until EndDialog and returns its
// code) or modeless (Create). The controls come from the registered
// template; DoDataExchange binds member objects to them.
#pragma once

#include "cwnd.h"
#include "dialog_template.h"

#include <functional>

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds a member control object to the template control with the id.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    // The dialog's own template (a static member of its class).
    explicit CDialog(const DialogResource& resource, CWnd* parent = nullptr);
    ~CDialog() override;

    // The template the dialog is built from: its own, or the one registered
    // under m_nIDTemplate; null when there is none.
    const DialogTemplate* GetTemplate() const;

    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL UpdateData(BOOL save = TRUE);
    void GotoDlgCtrl(CWnd* control);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);

private:
    BOOL CreateFromTemplate(CWnd* owner);
    const DialogTemplate* m_pTemplate = nullptr;
    struct ModalLoop;
    ModalLoop* m_modalLoop = nullptr;
    int m_nModalResult = -1;
    bool m_ended = false;
};

// Tests: called by DoModal once the dialog is shown, before its loop runs.
// An empty hook removes it.
using ModalDialogHook = std::function<void(CDialog& dialog)>;
void SetModalDialogHook(ModalDialogHook hook);
