// The user menu the room's panels open for a user and the private-mic
// manager's menu: the user they were opened for, the rules' view of the
// room, and the commands of both.
#pragma once

#include "room_user_record.h"
#include "user_menu_model.h"

#include <functional>
#include <optional>

class CPlayerDlg;

class CRoomUserMenu {
public:
    explicit CRoomUserMenu(CPlayerDlg& room) : m_room(room) {}

    // A panel asked for the menu of the user in *record, at the cursor.
    LRESULT OnUserMenu(WPARAM, LPARAM record);
    LRESULT OnPrivateMicUserMenu(WPARAM, LPARAM record);
    void RunUserMenuCommand(UINT id);

    // The user the last user menu was opened for.
    const RoomUserRecord& GetMenuTarget() const { return m_menuTarget; }
    // What the user menu's rules know of the room and the viewer now.
    UserMenuContext MakeMenuContext() const;
    // A layout's own rule for a menu item, in place of the menu model's.
    void SetLayoutRule(std::function<std::optional<bool>(UINT)> rule) { m_layoutRule = std::move(rule); }

private:
    CPlayerDlg& m_room;
    RoomUserRecord m_menuTarget{};
    std::function<std::optional<bool>(UINT)> m_layoutRule;
};
