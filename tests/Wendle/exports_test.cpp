// Only through what the shared library exports.
#include "get_address.h"

#include <gtest/gtest.h>

namespace {
struct NoSink : CSetAddress {
    void OnAddress(int*, const WCHAR*, const WCHAR*, int) override {}
    void OnAddressFailed(int, const WCHAR*, int) override {}
};
} // namespace

TEST(WendleLibrary, ExportsTheLookupClass)
{
    NoSink sink;
    CGetAddress lookup;
    // Mode 2 is accepted with 1 yet asks no service, so neither this lookup nor the stop after it
    // needs a server.
    EXPECT_EQ(lookup.GetAddressByIP(1, u"10.0.0.1", &sink, 2), 1);
    EXPECT_EQ(lookup.StopGetIP(), 1);
}
