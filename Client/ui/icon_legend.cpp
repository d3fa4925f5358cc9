/*
 * Makes a bar's legend through one program-wide factory on the first show and reuses that window
 * until Close.
 */
#include "icon_legend.h"

#include "cwnd.h"
#include "show_commands.h"

namespace {
IconLegendFactory g_legendFactory;
}

void SetIconLegendFactory(IconLegendFactory factory) { g_legendFactory = std::move(factory); }

void CIconLegendHolder::Show(CWnd* owner)
{
    // With no factory, or a null result, nothing shows and the next call tries again.
    if (!m_pLegend && g_legendFactory)
        m_pLegend = g_legendFactory(owner);
    if (!m_pLegend || !m_pLegend->GetSafeHwnd())
        return;
    m_pLegend->CenterWindow();
    m_pLegend->ShowWindow(SW_SHOW);
}

void CIconLegendHolder::Close()
{
    if (!m_pLegend)
        return;
    if (m_pLegend->GetSafeHwnd())
        m_pLegend->DestroyWindow();
    // The holder owns the object, so the factory must return one made with new that does not
    // delete itself with its window.
    delete m_pLegend;
    m_pLegend = nullptr;
}
