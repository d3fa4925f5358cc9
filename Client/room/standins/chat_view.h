// Stands in for the room's chat view until it comes: the calls the room
// window makes, shown as plain rows (the newest 500 kept), and the speaking
// rules it is given.
#pragma once

#include "chat_msg_record.h"
#include "room_records.h"
#include "cwnd.h"
#include "room_user_record.h"

#include <deque>
#include <functional>

class CChatView : public CWnd {
public:
    static constexpr size_t kKeptRows = 500;

    BOOL Create(CWnd* parent, UINT id);
    // The names of senders, from the room's user table.
    void SetNameLookup(std::function<CString(LONG userId)> lookup) { m_lookup = std::move(lookup); }

    // wParam low word 0: a RoomChatRecord; 1 an arrival, 2 a departure (a
    // RoomUserRecord). 1 when a row was added.
    int OnChatMessage(WPARAM wParam, LPARAM lParam);
    int OnChatMessageIfOpen(const RoomChatRecord* record);
    void AddMsgRecordIfOpen(const ChatMsgRecord& record);
    void AddKind4RecordIfOpen(const ChatMsgRecord& record);
    void AddHornMessage(const CString& text);
    void ClearPanes();
    void ResetPanes() { ClearPanes(); }
    void ClearPendingLines() {}
    void UnblockAutoReply(LONG userId) {}
    // flag 0 forgets the own user.
    void SetOwnUser(int flag, const CString& nick, LONG userId);
    void SetSpeakingRules(int vipOnly, int registeredOnly, int intervalTicks);

    const std::deque<CString>& Rows() const { return m_rows; }
    LONG GetOwnUserId() const { return m_nOwnId; }
    const CString& GetOwnNick() const { return m_strOwnNick; }
    int IsVipOnly() const { return m_bVipOnly; }
    int IsRegisteredOnly() const { return m_bRegisteredOnly; }
    int GetSpeakingInterval() const { return m_nInterval; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg LRESULT OnPrivateMicNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void AddRow(const CString& row);
    CString NameOf(LONG userId) const;

    std::deque<CString> m_rows;
    std::function<CString(LONG)> m_lookup;
    LONG m_nOwnId = 0;
    CString m_strOwnNick;
    int m_bVipOnly = 0, m_bRegisteredOnly = 0, m_nInterval = 0;
};
