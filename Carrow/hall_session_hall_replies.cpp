// Replies of the polls and queries: notices, id lists, bulletins, the status
// poll, the value query and the text and JSON replies.
#include "hall_session.h"

#include "codec/hall_command.h"
#include "codec/hall_replies.h"
#include "codec/json_replies.h"

namespace {

// The id-list entry notification carries a record nobody fills.
const BYTE kZeroRecord[256] = {};

// The bodies that the main program reads as texts, with their terminator
// (a full datagram leaves no room for one in the reply itself); null
// when there is no body.
class TerminatedBody {
public:
    // A body shorter than the record its reader takes is zero-filled up to it.
    explicit TerminatedBody(const HallReply& reply, size_t recordSize = 0)
        : m_text(reply.body(), reply.body() + reply.bodySize())
    {
        if (!m_text.empty() && m_text.size() < recordSize)
            m_text.resize(recordSize, 0);
        m_text.push_back(0);
    }
    const BYTE* get() const { return m_text.size() > 1 ? m_text.data() : nullptr; }

private:
    std::vector<BYTE> m_text;
};

} // namespace

void CHallSession::DispatchHallReply(const HallReply& reply)
{
    const LONG* w = reply.header.word;
    switch (static_cast<HallCommand>(reply.command())) {
    case HallCommand::GetNotice:
        OnNoticeReply(reply);
        return;
    case HallCommand::GetIdList:
        OnIdListReply(reply);
        return;
    case HallCommand::GetBulletins:
        OnBulletinReply(reply);
        return;
    case HallCommand::StatusPoll:
        OnStatusPollReply(reply);
        return;
    case HallCommand::QueryValue:
        if (w[4] != 0)
            Notify([&](ICarrowNotify* n) { n->OnQueryValue(w[4]); });
        return;
    case HallCommand::QueryRoomServer: {
        TerminatedBody body(reply, sizeof(RoomServerRecord));
        Notify([&](ICarrowNotify* n) { n->OnRoomServer(w[3], body.get()); });
        return;
    }
    case HallCommand::TextQuery: {
        TerminatedBody body(reply);
        Notify([&](ICarrowNotify* n) { n->OnTextReply(w[3], w[5], body.get()); });
        return;
    }
    case HallCommand::TextQuery2: {
        TerminatedBody body(reply);
        Notify([&](ICarrowNotify* n) { n->OnTextReply2(w[3], body.get()); });
        return;
    }
    case HallCommand::QueryActivities:
        if (auto activity = DecodeActivity(reply.body(), reply.bodySize()))
            Notify([&](ICarrowNotify* n) { n->OnActivities(&*activity); });
        return;
    default:
        return; // 8195, 8210 and anything else end here
    }
}

void CHallSession::OnNoticeReply(const HallReply& reply)
{
    auto notice = DecodeNotice(reply.body(), reply.bodySize());
    if (!notice)
        return;
    const LONG kind = notice->kind;
    if (kind == 0 || kind == 1) {
        m_state.noticeSequence[kind] = notice->sequence;
        Notify([&](ICarrowNotify* n) { n->OnNotice(&*notice); });
    } else if (kind == 2) {
        // Asks for the next notice at once; a server that repeats the same
        // one would otherwise keep the worker asking for ever.
        const bool fresh = m_state.noticeSequence[2] != notice->sequence;
        m_state.noticeSequence[2] = notice->sequence;
        if (fresh)
            Post(TM_HALL_LIST);
    }
}

void CHallSession::OnIdListReply(const HallReply& reply)
{
    auto ids = DecodeIdList(reply.body(), reply.bodySize());
    if (!ids)
        return;
    const LONG value = reply.header.word[9];
    // Nothing is kept between replies: every id of a reply is new to it.
    m_idTable.clear();
    for (LONG id : *ids) {
        m_idTable.push_back(id);
        Post(TM_REQUEST_8195, static_cast<WPARAM>(static_cast<DWORD>(id)), value);
        if (value == 0)
            break;
    }
    if (value != 0)
        ReportIdListEntries(value);
}

void CHallSession::ReportIdListEntries(LONG value)
{
    for (size_t i = 0; i < m_idTable.size(); ++i)
        Notify([&](ICarrowNotify* n) { n->OnIdListEntry(kZeroRecord, 0, 0, value); });
}

void CHallSession::OnBulletinReply(const HallReply& reply)
{
    const LONG* w = reply.header.word;
    CarrowState& s = m_state;
    if (s.bulletinFlag == 0)
        return;
    const bool second = w[5] != s.bulletinVersion[1];
    const bool third = w[6] != s.bulletinVersion[2];
    const bool first = w[4] != s.bulletinVersion[0];
    s.bulletinVersion[1] = w[5];
    s.bulletinVersion[2] = w[6];
    s.bulletinVersion[0] = w[4];
    if (second)
        Notify([](ICarrowNotify* n) { n->OnBulletins(2, 0, nullptr); });
    if (third)
        Notify([](ICarrowNotify* n) { n->OnBulletins(4, 0, nullptr); });
    if (first) {
        BulletinItem items[kMaxBulletins];
        int count = DecodeBulletins(reply.body(), reply.bodySize(), items);
        Notify([&](ICarrowNotify* n) { n->OnBulletins(1, count, items); });
    }
}

void CHallSession::OnStatusPollReply(const HallReply& reply)
{
    const LONG* w = reply.header.word;
    // Online count pairs of 8 bytes; never more than the body holds.
    const size_t count = w[4] > 0 ? std::min(static_cast<size_t>(w[4]), reply.bodySize() / 8) : 0;
    if (count > 0)
        Notify([&](ICarrowNotify* n) { n->OnUserUpdates(reply.body(), static_cast<LONG>(count)); });
    if (w[7] != m_state.roomListVersion)
        ConnectRoomList();
    if (w[6] != m_state.clientValue1)
        Notify([&](ICarrowNotify* n) { n->OnUpdateRequest1(w[6]); });
    if (w[5] != m_state.clientValue2)
        Notify([&](ICarrowNotify* n) { n->OnUpdateRequest2(w[5]); });
}
