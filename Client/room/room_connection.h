// The room window's line to its room server: it drives one Quillet session
// and is its sink. Sink calls come on the session's thread; what the window
// needs is copied and posted to it.
#pragma once

#include "cstring.h"
#include "quillet.h"
#include "room_sink_base.h"

#include <atomic>
#include <functional>

class CWnd;

class CRoomConnection : public CRoomSinkBase {
public:
    // How the Quillet object is made and released (tests count the calls).
    struct QuilletFactory {
        std::function<CQuillet*()> create = &CreateQuilletObject;
        std::function<void(CQuillet*)> release = &ReleaseQuilletObject;
    };
    static void SetQuilletFactory(QuilletFactory factory);

    CRoomConnection() = default;
    ~CRoomConnection();
    CRoomConnection(const CRoomConnection&) = delete;
    CRoomConnection& operator=(const CRoomConnection&) = delete;

    // Once, from the window's dialog initialisation: 0 when Quillet cannot be made.
    int Create(CWnd* window);
    void Release(int destroy);
    // 1 when Quillet took the entry; the result comes as WM_ROOM_CONNECT_STATE.
    int EnterRoom(DWORD address, LONG roomId, LONG port, LONG partner, const CString& password);
    int ReEnterRoom(DWORD address, LONG roomId, LONG port);
    void LeaveRoom();
    void ChangeServer(LONG roomId, DWORD address, LONG port);
    void SetInRoom(int inRoom) { m_bInRoom = inRoom; }
    int IsInRoom() const { return m_bInRoom; }
    // The room while the entry is confirmed, else 0.
    LONG GetRoomId() const { return m_bInRoom ? m_nRoomId : 0; }
    int GetUser(LONG userId, RoomUserRecord* out) const;
    const RoomUserRecord* FindUser(LONG userId) const;
    void SetUserRecord();
    void SetUserExtra();
    void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam);

    DWORD GetServerAddress() const { return m_dwAddress; }
    LONG GetServerPort() const { return m_nPort; }
    LONG GetPartner() const { return m_nPartner; }
    const RoomLoginRecord& GetLoginRecord() const { return m_login; }

    // On the session's thread.
    void OnEnterResult(LONG result, LONG roomId) override;

private:
    CQuillet* m_pQuillet = nullptr;
    std::atomic<HWND> m_hWindow{nullptr};
    RoomLoginRecord m_login{};
    LONG m_nRoomId = 0;
    DWORD m_dwAddress = 0;
    LONG m_nPort = 0;
    LONG m_nPartner = 0;
    int m_bInRoom = 0;
};

// The password as the room server compares it: enciphered, upper-case
// hexadecimal, UTF-8, at most 64 bytes (all zero when empty).
void FillRoomPassword(RoomLoginRecord& login, const CString& password);
