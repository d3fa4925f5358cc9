// Fuzz target for the records the room server sends the caption bars: the
// 140-byte jackpot record and the gift record of the recent-gift ticker.
// The first byte picks the reader, the rest is the record, copied so a read
// past it is caught.
#include "jackpot_record.h"
#include "recent_gift.h"

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<BYTE> record(input + 1, input + size);
    if (input[0] % 2 == 0) {
        BYTE jackpot[kJackpotRecordSize] = {};
        if (!record.empty())
            std::memcpy(jackpot, record.data(), std::min(record.size(), sizeof jackpot));
        const JackpotWinner w = ReadJackpotRecord(jackpot);
        if (w.name.GetLength() > 62 || w.roomName.GetLength() > 56)
            std::abort();
        JackpotTickerText(w, u"");
    } else if (auto gift = ReadRecentGift(record.data(), record.size())) {
        for (const auto* name : {&gift->senderName, &gift->receiverName, &gift->note})
            if (*name && (*name)->GetLength() > 255)
                std::abort();
        MakeGiftTickerNames(*gift, 1, [](LONG) { return CString(u"x"); });
    }
    return 0;
}
