// Where the top-screen room sends each chat line, notice, horn message and
// send: it has no chat view, only an upper pane (other users' chat), a lower
// pane (the viewer's own lines, tips, notices) and the horn bar. The window
// implements the targets over its children; tests use fakes.
#pragma once

#include "chat_msg_record.h"
#include "wintypes.h"

enum class TopScreenTarget { Upper, Lower, Horn };

class ITopScreenChatTargets {
public:
    virtual ~ITopScreenChatTargets() = default;
    // The target's window exists.
    virtual bool Has(TopScreenTarget target) const = 0;
    virtual bool IsViewer(LONG userId) const = 0;
    // The global horn option: 0 shows horn kind 4 in the lower pane.
    virtual int HornOption() const = 0;

    // A pane's OnChatMessageIfOpen; true when the line was shown.
    virtual bool ShowRoomChat(TopScreenTarget pane, const void* record) = 0;
    // Lower pane: AddMsgRecordIfOpen; horn bar: AddChatRecord.
    virtual void ShowMsgRecord(TopScreenTarget target, const ChatMsgRecord& record) = 0;
    // Panes: AddTimedNotice; horn bar: AddSystemRecord.
    virtual void ShowNotice(TopScreenTarget target, const void* notice) = 0;
    // Lower pane: AddHornMessage; horn bar: AddHornRecord, with the record's five values.
    virtual void ShowHorn(TopScreenTarget target, const void* horn) = 0;
    virtual void AddGiftLine(const ChatMsgRecord& record, int value) = 0;
    virtual void OnSiegeResult(const ChatMsgRecord& record, int value) = 0;
    virtual void FlashIfInactive() = 0;

    // The lower pane's SendRawData and SendChatText, the room connection's send.
    virtual int PaneSendRaw(const BYTE* data, int length, int type) = 0;
    virtual int PaneSendChatText(const BYTE* data, int length, int type) = 0;
    virtual int ConnectionSend(const BYTE* data, int length, int type) = 0;
    // The local echoes of a gift (last-gift buffer and gift line) and a horn.
    virtual void EchoGift(const BYTE* data, int length) = 0;
    virtual void EchoHorn(const BYTE* data, int type) = 0;
};

class CTopScreenChatRelay {
public:
    explicit CTopScreenChatRelay(ITopScreenChatTargets& targets) : m_targets(targets) {}

    // A received chat line of `kind` from `senderId`.
    void AddRoomChat(const void* record, LONG senderId, int kind);
    void AddChatMessage(const ChatMsgRecord* record, int value);
    void AddChatNotice(const void* notice, int kind);
    void AddHornMessage(const void* horn, int hornKind);
    // The connection's or the lower pane's result where it has one, else 1.
    int SendRoomData(const BYTE* data, int length, int type);

private:
    ITopScreenChatTargets& m_targets;
};

// Chat kinds and record kinds the routing names.
constexpr int kChatKindDice = 261, kChatKindRoomNotice = 266;
constexpr int kMaxGiftSend = 4096;
