// Fuzz target for the JSON replies: the package and account streams' bodies
// and the activity query's reply. Texts must stay terminated in their fields.
#include "codec/json_replies.h"
#include "exact_copy.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto body = ExactCopy(data, size);
    if (auto packages = DecodePackages(body.get(), size))
        for (const PackageRecord& p : *packages)
            if (p.name[63] != 0 || p.context[511] != 0 || p.picture[63] != 0)
                std::abort();
    DecodeAccountStream(body.get(), size);
    if (auto activity = DecodeActivity(body.get(), size))
        if (activity->flash[127] != 0 || activity->effectFlash[127] != 0 || activity->gameStageId[127] != 0 ||
            activity->needStageCount[127] != 0)
            std::abort();
    return 0;
}
