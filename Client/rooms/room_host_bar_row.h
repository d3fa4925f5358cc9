// The row of three host video bars of the standard and top-screen rooms:
// their making with the room's engine and the skin's theme and background,
// their skin again after a change, the seat lookups, and the engine and the
// pending users given back. A seat whose bar could not be made stays empty.
#pragma once

#include "wnd_host_av_bar.h"

#include <memory>

class CRoomHostBarRow {
public:
    // The skin's background picture of the bars, by file name.
    explicit CRoomHostBarRow(const char16_t* background) : m_backgroundName(background) {}
    ~CRoomHostBarRow();
    CRoomHostBarRow(const CRoomHostBarRow&) = delete;
    CRoomHostBarRow& operator=(const CRoomHostBarRow&) = delete;

    template <class Bar> void Make(CWnd* parent, IAVBarRoom* owner, ISorvaneChat* engine)
    {
        LoadBackground();
        for (int seat = 1; seat <= 3; ++seat)
            MakeSeat(seat, std::make_unique<Bar>(), parent, owner, engine);
    }
    // The background loaded again, then each bar's theme, background and skin.
    void Reskin();
    // Seat 1 to 3's bar with a window; null otherwise.
    CWndHostAVBar* At(int seat) const;
    // The user on the seat's bar, 0 without one.
    LONG UserAt(int seat) const;
    // The bar at index 0 to 2 as made, for placing.
    CWndHostAVBar* Slot(int index) const { return m_bars[index].get(); }
    // Before the engine goes: a bar that kept it would stop its video on a
    // released object when it is destroyed.
    void ReleaseEngine();
    // Each bar whose user the viewer may force off the mic shows its button.
    void ShowForceOffButtons();
    // Each bar keeps its user but forgets the pending name and mode.
    void ClearPending();

private:
    void LoadBackground();
    void Skin(CWndHostAVBar& bar) const;
    void MakeSeat(int seat, std::unique_ptr<CWndHostAVBar> bar, CWnd* parent, IAVBarRoom* owner, ISorvaneChat* engine);

    const char16_t* m_backgroundName;
    HBITMAP m_background = nullptr;
    std::unique_ptr<CWndHostAVBar> m_bars[3];
};
