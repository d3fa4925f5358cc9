// Gift lines: the running unit lines of the gift queue, the direct line, the
// summary line of viewers who block prop messages, and the site-wide
// broadcast line.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"
#include "chat_pane.h"
#include "chat_profile.h"
#include "gift_notice_record.h"

// A gift waiting in the queue.
struct GiftQueueEntry {
    LONG senderId = 0;
    LONG receiverId = 0;
    LONG propId = 0;
    DWORD unitsToShow = 0;
    LONG totalCount = 0;
    DWORD runningTotal = 0;
    DWORD unitsShown = 0;
    CString senderName;    // at most 63 characters
    CString receiverName;  // at most 63 characters
    bool senderHidden = false;
    bool receiverHidden = false;
    bool picturesPerUnit = false;
};

// Peers can send any count: a line shows at most this many pictures and a
// gift at most this many unit lines; the figures shown stay the peer's.
constexpr int kMaxGiftPictures = 1000;
constexpr DWORD kMaxGiftUnitLines = 10000;

enum class GiftMode { Direct = 0, Units = 1, Pictures = 2 };

class CGiftLineBuilder {
public:
    CGiftLineBuilder(const ChatProfile& profile, const ChatContext& context, const ChatLineState& state)
        : m_profile(profile), m_context(context), m_state(state)
    {
    }

    // One gift line (mode 1: one per unit) in mode 0; nothing while prop
    // messages are blocked or when the prop is unknown (but 2082).
    void AddGiftLineEx(IChatPane& pane, int mode, const GiftNotice& notice, const GiftQueueEntry* entry);
    // One "【提示】" summary line in mode 0.
    void AddGiftLine(IChatPane& pane, const GiftNotice& notice);
    // The chat view's broadcast: the line into the private pane and, for a
    // gift of another room, its picture line into the public pane (null when
    // that pane has no window).
    void AddBroadcastLine(IChatPane& privatePane, IChatPane* publicPane, const GiftNotice& notice);
    // The chat bar's: which 0 writes the line, which 1 the picture line of a
    // gift of another room.
    void AddBroadcastGiftLine(IChatPane& pane, const GiftNotice& notice, int which);

private:
    struct Party;
    struct Pieces;

    bool LookUp(DWORD userId, Party& party) const;
    bool IsViewer(DWORD userId) const;
    bool SeesHidden() const;
    CString Badge(const Party& party) const;
    CString Label(const Party& party) const;
    CString NameSpan(DWORD userId, const CString& name, bool summarySender, bool summaryReceiver) const;
    CString GoldenEggPart(const GiftNotice& notice, bool summary) const;
    CString SummarySender(const GiftNotice& notice) const;
    CString SummaryReceiver(const GiftNotice& notice) const;
    CString ModeSender(const GiftNotice& notice, const GiftQueueEntry* entry) const;
    CString ModeReceiver(const GiftNotice& notice, const GiftQueueEntry* entry) const;
    CString OtherRoomReceiver(const GiftNotice& notice) const;
    bool PropPart(const GiftNotice& notice, LONG count, CString& part, CString& picture, CString& unit) const;
    bool BroadcastPieces(const GiftNotice& notice, Pieces& pieces) const;

    const ChatProfile& m_profile;
    const ChatContext& m_context;
    const ChatLineState& m_state;
};
