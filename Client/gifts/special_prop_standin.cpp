/*
 * Composes one line of text in the constructor and shows it in a label once the window exists. A
 * prop without a name is called by its number, and without a receiver the sentence leaves the
 * person out.
 */
#include "special_prop_standin.h"

#include "format_text.h"
#include "skin_manager.h"

const DialogResource CSpecialPropStandIn::kTemplate({IDD_SPECIAL_PROP_STANDIN, 300, 110, WS_POPUP, u"道具", {}});

CSpecialPropStandIn::CSpecialPropStandIn(CWnd* room, const PropInfo& prop, const CString& receiver)
    : CDialogPopup(kTemplate, room, kOkButton), m_prop(prop)
{
    const CString name = prop.Name[0] ? CString(prop.Name) : CString(FormatText(u"道具%d", static_cast<int>(prop.ID)));
    m_text = receiver.IsEmpty() ? FormatText(u"“%s”的赠送窗口即将推出。", name.GetString())
                                : FormatText(u"送给%s的“%s”：赠送窗口即将推出。", receiver.GetString(), name.GetString());
}

BOOL CSpecialPropStandIn::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetTitleText(m_prop.Name[0] ? CString(m_prop.Name) : CString(u"道具"));
    m_label.Create(m_text.GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this);
    m_label.SetText(m_text.GetString());
    m_label.SetBkColor(g_SkinManager.DialogColor);
    m_label.SetTextColor(g_SkinManager.ItemTextColor);
    // The label was created with a placeholder rectangle and gets its real place here.
    LayoutControls();
    return TRUE;
}

void CSpecialPropStandIn::LayoutControls()
{
    CDialogPopup::LayoutControls();
    // Layout may be asked for before the label exists.
    if (!m_label.GetSafeHwnd())
        return;
    CRect area;
    GetClientArea(&area);
    // A margin of 12 on both sides: an area 300 wide gives a label of 276.
    m_label.MoveWindow(area.left + 12, area.top + 12, area.Width() - 24, 20);
}
