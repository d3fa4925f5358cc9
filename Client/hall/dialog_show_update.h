// The notes of the update just installed, shown after the account login.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_SHOW_UPDATE = 349;

class CDialogShowUpdate : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogShowUpdate)
public:
    static const DialogResource kTemplate;
    explicit CDialogShowUpdate(CWnd* parent = nullptr);

protected:
    CString PageUrl() override;
};
