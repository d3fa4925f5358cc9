// The fake sides may listen on loopback only.
#include "loopback_address.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

TEST(LoopbackAddress, OnlyAddressesInside127Slash8AreTaken)
{
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"127.0.0.1", true},   {"127.255.255.254", true}, {"127.0.0.3", true}, {"126.255.255.255", false},
        {"128.0.0.1", false},  {"10.0.0.1", false},       {"0.0.0.0", false},  {"255.255.255.255", false},
        {"localhost", false},  {"", false},               {"127.1", false},    {"::1", false},
    };
    for (const auto& c : cases) {
        in_addr address{};
        // A marker that no row spells, so that a write on refusal would show.
        address.s_addr = 0xDEADBEEF;
        EXPECT_EQ(fake::ParseLoopbackAddress(c.text, address), c.taken) << c.text;
        if (c.taken) {
            char back[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &address, back, sizeof back);
            // Printing the address back also checks its byte order.
            EXPECT_STREQ(back, c.text);
        } else {
            EXPECT_EQ(address.s_addr, 0xDEADBEEFu) << c.text << ": a refused address changes nothing";
        }
    }
}
