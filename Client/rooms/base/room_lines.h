// Where the room's lines go: chat records, notices and horns, the system
// texts, the gift, tip and car lines, the chat target and the chat panes.
// This base writes them into the room's chat view (and its horn bar); a
// layout without a chat view answers CPlayerDlg::Lines with its own (its chat
// bars), so the room and its parts call one object whatever the layout.
#pragma once

#include "chat_msg_record.h"
#include "room_records.h"

class CPlayerDlg;
class CChatView;
class CChatToolBar;
struct CRect;
struct GiftNotice;
struct CarEntranceRecord;
struct PackageResult;
struct RoomUserRecord;

class CRoomLines {
public:
    explicit CRoomLines(CPlayerDlg& room) : m_room(room) {}
    virtual ~CRoomLines() = default;
    CRoomLines(const CRoomLines&) = delete;
    CRoomLines& operator=(const CRoomLines&) = delete;

    // Chat records by their kind: gift lines to the shows, horns to the horn
    // bar, siege results to the horns, the rest into the chat.
    virtual void AddChatMessage(const ChatMsgRecord* record, LPARAM value);
    virtual void AddChatNotice(const ChatMsgRecord* record, LPARAM value);
    virtual void AddRoomChat(const RoomChatRecord* record);
    // System broadcasts and manager horns (unless NoGame) are chat lines;
    // every other horn belongs to the horn bar.
    virtual void AddHornMessage(const BYTE* record, size_t size);
    // The viewer's own horn once the server took it: its chat record, the
    // result's value at 8.
    virtual void AddOwnHorn(const BYTE* record, size_t size, LONG value) {}
    // A horn chat record of the room's own making for the horn bar.
    virtual void AddHornBarRecord(const BYTE* record, int kind);
    // The room's own lines of kind 11, 12 and any; kind 10 also asks a guest
    // to log in.
    void ShowSystemText(const CString& text);
    void ShowSystemText12(const CString& text);
    void ShowSystemMessage(const CString& text, int kind);

    // The gift lines of a notice, queued behind base lines or at once.
    virtual void AddGiftLines(const GiftNotice& notice, int direct, LONG base);
    // The one-line summary of a gift while prop messages are blocked.
    virtual void AddChatGiftLine(const GiftNotice& notice);
    virtual void AddChatTipLine(const CString& text, const CString& relayText);
    // Tips composed as HTML by their callers, who escape what they put in.
    virtual void AddRelayTip(const CString& html);
    virtual void AddPlainTip(const CString& html);
    // A user's car line (the chat view's public pane).
    virtual void AddCarEntranceLine(const CarEntranceRecord& record);
    virtual void AddLuckyWinLine(const CString& gift, LONG times10, LONG times50, LONG times500, LONG total);
    // The lucky-award summary of a package prop a user sent.
    virtual void ShowTempNotice(const PackageResult& result, const CString& senderName);
    // A gift sent anywhere: its horn line unless the flag says it was shown
    // already, then the broadcast record to the panes (ShowBroadcastRecord).
    virtual void ShowGiftBroadcast(const BYTE* gift, size_t size, int flag);
    virtual void ShowBroadcastRecord(const BYTE* gift, size_t size);
    // Where a rank change's line goes (the chat view's here, a layout's
    // lower chat bar there); without it the change is not taken.
    virtual bool HasRankLinePane() const;
    virtual void AddRankLine(const RoomUserRecord& record, int kind);
    // A room game the room server echoed (room data of kind 15), checked,
    // then its Flash line.
    virtual void OpenRoomGame(const BYTE* record);
    virtual void ShowRoomGameLine(const CString& height, const CString& width, const CString& url);
    // A peer's latency report (chat kind 264) on the host video bar showing him.
    void ShowLatency(LONG userId, LONG delay);

    // The tool bar that shows the chat target: the chat view's, or in the
    // layouts without one their chat input's; null while there is none.
    virtual CChatToolBar* ChatTargetBar();
    // The chat tool bar's target, 0 without one.
    LONG ChatTargetId();
    // The chat tool bar's whisper box follows.
    virtual void StartPrivateChat(int on);
    // A user left: the chat input lets him go as its target.
    void SendToChatInput(LONG userId);
    // The user's automatic replies are no longer shown, with a line saying so.
    virtual void BlockAutoReply(LONG userId);

    virtual void ShowChatFloatWnd(int show);
    virtual void ResetChatPanes();
    // When the main window shows the room and after a game update: a layout
    // whose chat view has an input popup passes them on.
    virtual void BringChatPopupToTop() {}
    virtual void NotifyChatInputBar() {}
    // The chat area after its splitter moved by drag pixels: non-zero when
    // the window must repaint.
    virtual int LayoutChatArea(const CRect& area, int drag, int flag);

protected:
    // The room's chat view; null while it has no window.
    CChatView* View() const;
    CPlayerDlg& m_room;
};
