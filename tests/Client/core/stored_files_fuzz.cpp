// Fuzz target for the readers of the files the client keeps in its program
// folder: the per-user record file, the machine-id file and the greetings.
// Links with libFuzzer or with the replay driver of tests/support, which
// CTest runs over the seeds.
#include "greeting_list.h"
#include "machine_id_file.h"
#include "user_dat_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto contents = ParseUserDat(bytes))
        SerializeUserDat(contents->weekStamp, contents->records);
    ParseMachineIdFile(bytes);
    CGreetingList greetings;
    if (greetings.ReadGreetings(bytes)) {
        TextFormat format;
        greetings.GetGreetingFormat(format, 0);
        greetings.GreetingsXml();
    }
    return 0;
}
