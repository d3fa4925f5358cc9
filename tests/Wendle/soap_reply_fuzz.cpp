// Fuzz target for the reader of SOAP replies (outside input). Links with
// libFuzzer (clang -fsanitize=fuzzer) or with the replay driver of
// tests/support, which CTest runs over the seeds.
#include "soap_reply.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadSoapReply(text, "http://tempuri.org/", "getIp");
    ReadSoapReply(text, "http://tempuri.org/", "getCountryCityByIp");
    return 0;
}
