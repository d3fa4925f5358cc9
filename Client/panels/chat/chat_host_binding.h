// What the chat view and the chat bar share in binding the chat builders to
// their windows: a browser pane as the builders write into it, and the room
// window as the builders' room, users and room window.
#pragma once

#include "chat_context.h"
#include "chat_pane.h"
#include "chat_room_window.h"
#include "chat_view_host.h"
#include "html_display_wnd.h"
#include "room_user_text.h"

#include <algorithm>

// A browser pane as the chat builders write into it.
class ChatDisplayPane : public IChatPane {
public:
    ChatDisplayPane(CHtmlDisplayWnd& pane, int id) : m_pane(pane), m_id(id) {}
    void AppendHtml(const CString& html, int mode) override { m_pane.AppendHtml(html, mode); }
    void WriteHtml(const CString& html) override { m_pane.WriteHtml(html); }
    void CallScript(const CString& name, const CString& argument) override { m_pane.CallScript(name, argument); }
    int PaneId() const override { return m_id; }
    bool Open() const { return m_pane.GetSafeHwnd() != nullptr; }

private:
    CHtmlDisplayWnd& m_pane;
    int m_id;
};

// The room window as the chat builders see it; null while there is none.
struct ChatHostBinding : IChatRoomWindow, IChatUsers, IChatRoom {
    // IChatRoomWindow
    void ShowSystemMessage(const CString& text, int kind) override { if (room) room->ShowSystemMessage(text, kind); }
    void SetUserManagerFlag(DWORD userId, int mark) override { if (room) room->SetUserManagerFlag(userId, mark); }
    void MicStateChanged(int s, DWORD userId) override { if (room) room->MicStateChanged(s, userId); }
    bool HasWatcher(DWORD userId) const override { return room && room->HasWatcher(userId); }
    void AddWatcher(DWORD userId) override { if (room) room->AddWatcher(userId); }
    void ShowGift(const BYTE (&record)[kGiftShowRecordSize], int extra) override { if (room) room->ShowGift(record, extra); }
    void AddRoomChat(const QueuedChatRecord& record) override { if (room) room->AddRoomChat(&record); }
    bool SendChat(const void* record, int length, DWORD target, DWORD target2) override
    {
        return room && room->SendChat(record, length, target, target2);
    }
    // IChatUsers
    bool GetUser(DWORD userId, ChatUser& user) const override
    {
        RoomUserRecord record{};
        if (!room || !room->GetUser(userId, record))
            return false;
        user.name = RoomUserName(record);
        user.role = record.roleWord;
        user.badge = static_cast<DWORD>(record.eventWordB);
        return true;
    }
    // IChatRoom
    DWORD RoomId() const override { return room ? room->RoomId() : 0; }
    DWORD ManagerId() const override { return room ? room->ManagerId() : 0; }
    int RoomKind() const override { return room ? room->RoomKind() : 0; }
    DWORD HostId() const override { return room ? room->HostId() : 0; }

    IChatViewHost* room = nullptr;
};
