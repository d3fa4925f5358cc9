// Fuzz target for the room server's gift notices: the record is read and
// every gift line is built from it. No name may bring markup into a line
// nor end a relay link's script string.
#include "gift_line_builder.h"
#include "gift_queue.h"

#include "fake_chat_context.h"
#include "recording_pane.h"

#include <cstdint>
#include <cstdlib>

namespace {

class NoTimer : public IGiftQueueTimer {
public:
    void StartGiftTimer() override {}
    void KillGiftTimer() override {}
};

void Check(const RecordingPane& pane)
{
    for (const CString& line : pane.lines) {
        if (line.Find(u"<x") >= 0)
            std::abort();
        // A relay argument ends only where it was meant to.
        const CString open = u"ShowTempHornDlg('";
        for (int at = line.Find(open.GetString()); at >= 0; at = line.Find(open.GetString(), at + 1)) {
            const int start = at + open.GetLength();
            const int end = line.Find(u"')\">", start);
            if (end < 0 || line.Mid(start, end - start).Find(u'\'') >= 0)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GiftNotice notice;
    if (!ReadGiftNotice(data, size, notice))
        return 0;
    // The caps on pictures and unit lines have tests of their own; small
    // counts keep each run quick.
    for (LONG* count : {&notice.record.count, &notice.record.directCount})
        *count = *count % 64;
    static FakeChat chat;
    chat.users.users = {{100, {u"我", 0x8, 0}}, {1, {u"<x", 0x400080, 0}}, {2, {u"'x", 0x1, 0}}};
    chat.props.props = {{1, {u"<x", u"Item\\1.gif", u"'x"}}};
    for (const ChatProfile* profile : {&ChatViewProfile(), &ChatBarProfile()}) {
        CGiftLineBuilder lines(*profile, chat.context, chat.state);
        RecordingPane pane, other(kPublicPaneId);
        lines.AddGiftLine(pane, notice);
        for (int mode = 0; mode < 4; ++mode)
            lines.AddGiftLineEx(pane, mode, notice, nullptr);
        lines.AddBroadcastLine(pane, &other, notice);
        lines.AddBroadcastGiftLine(pane, notice, 1);
        NoTimer timer;
        CGiftQueue queue(timer);
        queue.QueueGiftLines(lines, &pane, notice, notice.record.reserved20);
        for (int tick = 0; tick < 3 && queue.Size() > 0; ++tick)
            queue.Tick(lines, &pane);
        Check(pane);
        Check(other);
    }
    return 0;
}
