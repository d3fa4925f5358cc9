// Fuzz target for the horn records the room server sends the horn bar: the
// first byte picks the road (a horn record, a chat or broadcast record, a
// siege result), the rest is the record. No text may bring markup into a
// line, and no read may leave the record.
#include "horn_bar_feed.h"

#include "fake_horn_bar_host.h"
#include "recording_pane.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // A copy of exactly the record's size, so a read past it is caught.
    const std::vector<BYTE> record(data + 1, data + size);
    static FakeHornBarHost host;
    host.sounds.clear();
    host.systemTexts.clear();
    host.gifts.clear();
    RecordingPane pane;
    CHornBarFeed feed(host, (data[0] & 4) ? HornBarLook::New : HornBarLook::Classic);
    feed.SetPane(&pane);
    switch (data[0] % 4) {
    case 0: feed.AddHornRecord(record.data(), record.size(), (data[0] & 8) ? 5 : 3, 200, 0x1000, 999); break;
    case 1: feed.AddChatRecord(record.data(), record.size(), false); break;
    case 2: feed.AddChatRecord(record.data(), record.size(), true); break;
    default: feed.OnSiegeResult(record.data(), record.size(), data[0] & 8); break;
    }
    for (const CString& line : pane.lines)
        if (line.Find(u"<x") >= 0 || line.Find(u"<script") >= 0)
            std::abort();
    for (const CString& text : host.systemTexts)
        if (text.Find(u'<') >= 0)
            std::abort();
    return 0;
}
