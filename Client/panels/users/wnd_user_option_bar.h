// The user option bar: a charge button (the page that sells virtual money
// for the current room) and an option button (the settings dialog on its
// room page). Every room window holds one; no layout shows it yet.
#pragma once

#include "skin_button_ex.h"
#include "zw_static.h"

#include <functional>

class CWndUserOptionBar : public CZWStatic {
public:
    static constexpr UINT kCharge = 2112, kOptions = 2113;

    // The room id of the parent room window; 0 outside a room.
    void SetRoomIdSource(std::function<LONG()> roomId) { m_roomId = std::move(roomId); }
    BOOL Create(CWnd* room, UINT id, const RECT& rect);
    virtual void ReloadSkin();
    // The charge page's address for a room.
    static CString ChargeUrl(LONG roomId);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    CSkinButtonEx m_charge, m_options;
    std::function<LONG()> m_roomId;
};
