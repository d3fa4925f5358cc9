/*
 * Decides how a chat record is shown and passes its text to the notice line builder.
 * RouteChatMsgRecord turns the kind into colour, notice kind, pane, user and mode, and WriteRoute
 * carries that out. The view picks one of two panes by the route, while the bar has a single pane
 * and ignores that choice. The bar's timed notices also go through the timed notice builder first.
 */
#include "chat_record_routing.h"

#include "chat_escape.h"
#include "notice_line_builder.h"
#include "temp_notice_builder.h"

namespace {

constexpr int kServerTextKind = 1;
constexpr int kTimedNoticeKind = 4;
constexpr int kPromotionKind = 510;

int WriteRoute(CNoticeLineBuilder& builder, IChatPane& pane, const ChatMsgRecord& record,
               const ChatNoticeRoute& route)
{
    // Kind 1 is the room server's own text; the notice line takes HTML, so
    // it is escaped here (kinds 0 and 4 are escaped as the timed notice).
    const CString text = record.kind == kServerTextKind ? EscapeHtml(GetChatMsgText(record)) : GetChatMsgText(record);
    return builder.AddNoticeLine(pane, text, route.colour, nullptr, 0, route.noticeKind,
                                 route.userId, route.mode);
}

} // namespace

// Kinds 0 and 4 both become the timed notice. A kind not listed keeps its number and changes to
// soft red, as the promotion record's 510 does.
ChatNoticeRoute RouteChatMsgRecord(const ChatMsgRecord& record)
{
    ChatNoticeRoute route;
    const int kind = record.kind;
    route.colour = kNoticeRed;
    route.noticeKind = kind;
    switch (kind) {
    case 0:
    case kTimedNoticeKind:
        route.noticeKind = kTimedNoticeKind;
        break;
    case 1: case 9: case 10: case 11:
        break;
    case 12:
        route.publicPane = true;
        break;
    case 503: case 506: case 507:
        // One user notice in three variants, told apart by the mode.
        route.noticeKind = 503;
        // Undoes the cast in MakeChatMsgRecord, so an id above 0x7FFFFFFF comes back unchanged.
        route.userId = static_cast<DWORD>(record.userId);
        // Kind 503 gives mode 0, 506 gives 2 and 507 gives 3.
        route.mode = kind == 503 ? 0 : kind - 504;
        break;
    default:
        route.colour = kSoftRed;
        break;
    }
    return route;
}

bool AddViewMsgRecord(CNoticeLineBuilder& view, IChatPane* publicPane, IChatPane* privatePane,
                      const ChatMsgRecord* record)
{
    if (!record)
        return false;
    const ChatNoticeRoute route = RouteChatMsgRecord(*record);
    // A timed notice without a private pane reports false; other private kinds then write nothing
    // but still report true.
    if (route.noticeKind == kTimedNoticeKind && !privatePane)
        return false;
    IChatPane* pane = route.publicPane ? publicPane : privatePane;
    if (pane)
        WriteRoute(view, *pane, *record, route);
    // Tells whether the record belongs to the private pane, not whether a line was written: kind
    // 12 gives false even after writing.
    return !route.publicPane;
}

int AddBarMsgRecord(CNoticeLineBuilder& formatter, IChatPane& pane, const ChatMsgRecord* record)
{
    if (!record)
        return 0;
    return WriteRoute(formatter, pane, *record, RouteChatMsgRecord(*record));
}

bool AddBarKind4Record(CNoticeLineBuilder& formatter, IChatPane& pane, const ChatMsgRecord* record)
{
    // Tests the record's own kind, so kind 0 is refused here although RouteChatMsgRecord treats it
    // as a timed notice.
    if (!record || record->kind != kTimedNoticeKind)
        return false;
    ChatNoticeRoute route;
    route.colour = kNoticeRed;
    route.noticeKind = kTimedNoticeKind;
    WriteRoute(formatter, pane, *record, route);
    return true;
}

void AddBarTimedNotice(CNoticeLineBuilder& formatter, CTempNoticeBuilder& timed, IChatPane& pane,
                       const ChatMsgRecord* record, bool secondaryMode)
{
    if (!record)
        return;
    // In secondary mode a kind 4 record gets its line without the picture and timer step. Other
    // kinds end here in either mode, since AddBarKind4Record refuses them.
    if (secondaryMode || record->kind != kTimedNoticeKind) {
        AddBarKind4Record(formatter, pane, record);
        return;
    }
    // The picture and its timer first, then the notice line that keeps the
    // bar's strings for an emptied pane.
    timed.PrepareTimedNotice(GetChatMsgText(*record));
    ChatNoticeRoute route;
    route.colour = kNoticeRed;
    route.noticeKind = kTimedNoticeKind;
    WriteRoute(formatter, pane, *record, route);
}

ChatMsgRecord MakePromotionRecord()
{
    // User id 0 will do, as the route copies the id just for kinds 503, 506 and 507.
    return MakeChatMsgRecord(kPromotionKind, 0, u"快来体验『Ostrel社区』移动版吧!");
}
