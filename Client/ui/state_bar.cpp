/*
 * Turns on the base label's link mode with the skin's link font and posts clicks made while
 * hovering to the parent.
 */
#include "state_bar.h"

#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CStateBar, CZWStatic)

BEGIN_MESSAGE_MAP(CStateBar, CZWStatic)
END_MESSAGE_MAP()

CStateBar::CStateBar()
{
    m_bLinkMode = 1;
    SetHoverFont(&g_SkinManager.LinkFont);
}

void CStateBar::OnLinkClicked()
{
    CWnd* parent = GetParent();
    if (m_bHovering && parent)
        parent->PostMessage(WM_LINK_CLICKED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
