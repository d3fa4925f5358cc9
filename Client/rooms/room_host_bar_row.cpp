/*
 * Owns up to three host video bars and the background bitmap they share. Make loads the bitmap
 * before it creates the bars, because Skin reads it while each seat is made. Seats count from 1
 * and the array from 0; At converts between them and answers null for a seat out of range or
 * without a window, so the loops here can simply skip such seats.
 */
#include "room_host_bar_row.h"

#include "skin_manager.h"

namespace {
constexpr COLORREF kHostBarTheme = 0xF3E9D7;
}

CRoomHostBarRow::~CRoomHostBarRow()
{
    if (m_background)
        ::DeleteObject(m_background);
}

void CRoomHostBarRow::LoadBackground()
{
    if (m_background)
        ::DeleteObject(m_background);
    m_background = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + m_backgroundName, 0xFF00FF);
}

void CRoomHostBarRow::Skin(CWndHostAVBar& bar) const
{
    bar.SetThemeColor(g_SkinManager.TintColor(kHostBarTheme));
    if (m_background)
        bar.SetBackground(m_background, 9, 0);
}

void CRoomHostBarRow::MakeSeat(int seat, std::unique_ptr<CWndHostAVBar> bar, CWnd* parent, IAVBarRoom* owner,
                               ISorvaneChat* engine)
{
    // On failure the unique_ptr destroys the bar on return, and the seat's slot stays null.
    if (!bar->Create(parent, seat))
        return;
    bar->SetAVEngine(engine);
    Skin(*bar);
    bar->SetOwnerWnd(owner);
    m_bars[seat - 1] = std::move(bar);
}

void CRoomHostBarRow::Reskin()
{
    LoadBackground();
    for (int seat = 1; seat <= 3; ++seat)
        if (CWndHostAVBar* bar = At(seat)) {
            Skin(*bar);
            bar->ReloadSkin();
        }
}

CWndHostAVBar* CRoomHostBarRow::At(int seat) const
{
    if (seat < 1 || seat > 3 || !m_bars[seat - 1] || !m_bars[seat - 1]->GetSafeHwnd())
        return nullptr;
    return m_bars[seat - 1].get();
}

LONG CRoomHostBarRow::UserAt(int seat) const
{
    const CWndHostAVBar* bar = At(seat);
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

void CRoomHostBarRow::ReleaseEngine()
{
    // Walks the array itself instead of using At, so a bar whose window is already gone still lets
    // go of the engine.
    for (const auto& bar : m_bars)
        if (bar)
            bar->SetAVEngine(nullptr);
}

void CRoomHostBarRow::ShowForceOffButtons()
{
    // The user id is tested first, so CanForceOffMic is not asked about an empty bar.
    for (int seat = 1; seat <= 3; ++seat)
        if (CWndHostAVBar* bar = At(seat); bar && bar->GetUserId() != 0 && bar->CanForceOffMic(bar->GetUserId()))
            bar->UpdateFuncButton();
}

void CRoomHostBarRow::ClearPending()
{
    for (int seat = 1; seat <= 3; ++seat)
        if (CWndHostAVBar* bar = At(seat))
            bar->SetPendingUser(bar->GetUserId(), CString(), 0);
}
