// Fuzz target for the binary room notices: the activity reward, the
// star-grab lists, the star-prop id runs and the catalogue chunk header with
// the chunk map, and the AV server list. The first byte picks the reader, the rest is the payload,
// copied so a read past it is caught.
#include "av_server_failover.h"
#include "catalogue_chunks.h"
#include "notice_payloads.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<BYTE> payload(input + 1, input + size);
    const BYTE* p = payload.data();
    const size_t n = payload.size();
    switch (input[0] % 7) {
    case 0:
        if (auto reward = ReadActivityReward(p, n); reward && (reward->effects < 0 || reward->effects > 10))
            std::abort();
        break;
    case 1:
        ReadGrabStarList(p, n, 20);
        break;
    case 2:
        ReadGrabStarList(p, n, 12);
        break;
    case 3:
        ReadStarPropIds(p, n, 4);
        break;
    case 4:
        ReadStarPropIds(p, n, 8);
        break;
    case 6: {
        AvServerFailover servers;
        servers.OnList(p, n, 1);
        for (int i = 0; i < 7; ++i)
            servers.OnLossReading(99, 2);
        break;
    }
    default: {
        static CatalogueChunks chunks;
        if (auto header = ReadCatalogueChunkHeader(p, n)) {
            std::vector<PropInfo> records(static_cast<size_t>(header->count > 0 ? header->count % 4 : 0));
            if (chunks.Add(*header, records))
                chunks.Take();
        }
        break;
    }
    }
    return 0;
}
