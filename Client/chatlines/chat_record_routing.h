// Which pane, colour and notice kind the room's own lines are written with,
// in the chat view and in the chat bar.
#pragma once

#include "chat_msg_record.h"
#include "chat_pane.h"

class CNoticeLineBuilder;
class CTempNoticeBuilder;

constexpr COLORREF kNoticeRed = RGB(255, 65, 40);
constexpr COLORREF kSoftRed = RGB(255, 100, 100);

struct ChatNoticeRoute {
    bool publicPane = false;  // the view's upper pane; else the lower one
    COLORREF colour = kSoftRed;
    int noticeKind = 0;
    DWORD userId = 0;
    int mode = 0;
};
ChatNoticeRoute RouteChatMsgRecord(const ChatMsgRecord& record);

// The chat view: writes the record's notice line into its pane (a null pane
// has no window). True when the lower pane is to be shown afterwards; a
// timed notice without a lower pane is dropped.
bool AddViewMsgRecord(CNoticeLineBuilder& view, IChatPane* publicPane, IChatPane* privatePane,
                      const ChatMsgRecord* record);

// The chat bar: every route goes into its one pane. Returns the formatter's
// result, 0 for no record.
int AddBarMsgRecord(CNoticeLineBuilder& formatter, IChatPane& pane, const ChatMsgRecord* record);
// A kind-4 record as a plain red notice line; false (nothing written) for
// any other kind.
bool AddBarKind4Record(CNoticeLineBuilder& formatter, IChatPane& pane, const ChatMsgRecord* record);
// Outside secondary mode a kind-4 record is the bar's timed notice: its
// picture and timer, then its line; otherwise as AddBarKind4Record.
void AddBarTimedNotice(CNoticeLineBuilder& formatter, CTempNoticeBuilder& timed, IChatPane& pane,
                       const ChatMsgRecord* record, bool secondaryMode);

// The mobile-client promotion that ends an emptied chat.
ChatMsgRecord MakePromotionRecord();
