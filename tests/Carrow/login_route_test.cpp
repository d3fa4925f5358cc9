/*
 * Drives RunLoginRoute without a network and checks which addresses it tries, in which order, and
 * what it reports. Script hands out LoginSteps whose functions look names up in a table, write
 * each try to a log and answer 0 for success or 1460 for failure. Each case then compares the
 * whole log, the result and the index of the host that answered, so an extra, missing or swapped
 * try fails the test.
 */
#include "login_route.h"
#include "winsock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr DWORD kConfigured = 0x0900007F;

// A transport that answers from a table and writes down every try.
struct Script {
    std::map<std::string, DWORD> names;
    std::vector<DWORD> udpAnswers; // addresses that answer over UDP
    bool tcpAnswers = false;
    std::vector<std::string> log;

    // The functions keep a pointer to this Script, so it must stay alive and in place for as long
    // as the steps are used.
    LoginSteps Steps()
    {
        LoginSteps s;
        s.resolve = [this](const std::string& host) {
            auto it = names.find(host);
            // INADDR_NONE is how the route learns that a name does not resolve.
            return it == names.end() ? INADDR_NONE : it->second;
        };
        s.udp = [this](DWORD a, int) {
            log.push_back("udp " + std::to_string(a >> 24));
            return std::find(udpAnswers.begin(), udpAnswers.end(), a) != udpAnswers.end() ? 0 : 1460;
        };
        s.tcp = [this](DWORD a, int) {
            log.push_back("tcp " + std::to_string(a >> 24));
            return tcpAnswers ? 0 : 1460;
        };
        return s;
    }
};

DWORD Host(int last) { return 0x0000007F | (static_cast<DWORD>(last) << 24); }

} // namespace

TEST(LoginRoute, TriesHostsThenTheConfiguredServerThenTcp)
{
    struct Case {
        const char* name;
        std::map<std::string, DWORD> names;
        std::vector<DWORD> udpAnswers;
        bool tcpAnswers;
        bool tcpFallback;
        DWORD configured;
        std::vector<std::string> log;
        LONG result;
        int hostIndex;
    };
    const std::map<std::string, DWORD> all = {{"h0", Host(2)}, {"h1", Host(3)}, {"h2", Host(4)}};
    // Without an answer the route tries each host once over UDP, then the configured server twice
    // over UDP, then once over TCP if the fallback is allowed. The host index stays -1 unless one
    // of the hosts answered, even when TCP succeeds. The host loop ends early at a name that does
    // not resolve or at the configured server's own address: "udp 9" then stands three times, once
    // from the loop and twice from the later tries.
    const std::vector<Case> cases = {
        {"first host answers", all, {Host(2)}, false, true, kConfigured, {"udp 2"}, 0, 0},
        {"second fallback answers", all, {Host(4)}, false, true, kConfigured, {"udp 2", "udp 3", "udp 4"}, 0, 2},
        {"nothing answers", all, {}, false, true, kConfigured,
         {"udp 2", "udp 3", "udp 4", "udp 9", "udp 9", "tcp 9"}, 1460, -1},
        {"login host does not resolve", {}, {}, true, true, kConfigured, {"udp 9", "udp 9", "tcp 9"}, 0, -1},
        {"a fallback that does not resolve ends the host loop", {{"h0", Host(2)}, {"h2", Host(4)}}, {}, false, true,
         kConfigured, {"udp 2", "udp 9", "udp 9", "tcp 9"}, 1460, -1},
        {"the configured server as login host stops the host loop",
         {{"h0", kConfigured}, {"h1", Host(3)}}, {}, false, true, kConfigured,
         {"udp 9", "udp 9", "udp 9", "tcp 9"}, 1460, -1},
        {"no configured server: no host loop", all, {Host(2)}, false, true, 0, {"udp 0", "udp 0", "tcp 0"}, 1460, -1},
        {"the refresh has no tcp fallback", all, {}, false, false, kConfigured,
         {"udp 2", "udp 3", "udp 4", "udp 9", "udp 9"}, 1460, -1},
    };
    for (const Case& c : cases) {
        Script script{c.names, c.udpAnswers, c.tcpAnswers, {}};
        LoginRoute route{{"h0", "h1", "h2"}, c.configured, 1511, 1510, c.tcpFallback};
        LoginOutcome out = RunLoginRoute(route, script.Steps());
        EXPECT_EQ(script.log, c.log) << c.name;
        EXPECT_EQ(out.result, c.result) << c.name;
        EXPECT_EQ(out.hostIndex, c.hostIndex) << c.name;
    }
}
