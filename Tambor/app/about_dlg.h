// "关于 Tambor": the program's icon, name and version, and an OK button.
#pragma once

#include "cdialog.h"
#include "cstatic.h"

class CAboutDlg : public CDialog {
public:
    static const DialogResource kTemplate;
    explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

protected:
    BOOL OnInitDialog() override;

private:
    class CIconStatic : public CStatic {
    protected:
        afx_msg void OnPaint();
        DECLARE_MESSAGE_MAP()
    };
    CIconStatic m_icon;
};
