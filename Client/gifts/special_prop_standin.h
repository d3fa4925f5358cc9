// Stands in for the special props' dialogs until they come: a small popup
// naming the prop and who it is for.
#pragma once

#include "dialog_popup.h"
#include "prop_records.h"
#include "zw_static.h"

constexpr UINT IDD_SPECIAL_PROP_STANDIN = 62001;

class CSpecialPropStandIn : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    CSpecialPropStandIn(CWnd* room, const PropInfo& prop, const CString& receiver);
    LONG PropId() const { return m_prop.ID; }
    const CString& Text() const { return m_text; }

protected:
    BOOL OnInitDialog() override;
    void LayoutControls() override;

private:
    PropInfo m_prop;
    CString m_text;
    CZWStatic m_label;
};
