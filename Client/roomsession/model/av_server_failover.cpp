/*
 * Keeps the current AV server and the candidates it can move to, and tells the caller through
 * AvFailoverStep when to set the server and to start or stop the check and the retry. OnList fills
 * the candidates and settles the server; OnLossReading then counts bad readings and calls Switch
 * when a run reaches the limit. With no candidate below the limit, Switch turns to PickRandom and
 * the retry, and OnRetry clears the candidates' counters.
 */
#include "av_server_failover.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

namespace {

void AddCandidate(std::vector<AvServerCandidate>& out, const std::string& item, int area, int index, LONG defaultPort)
{
    AvServerCandidate c;
    c.area = area;
    c.index = index;
    std::string address = item;
    if (const size_t colon = item.find(':'); colon != std::string::npos) {
        address = item.substr(0, colon);
        c.port = static_cast<LONG>(std::atoi(item.c_str() + colon + 1));
    } else {
        c.port = defaultPort;
    }
    c.address = static_cast<DWORD>(inet_addr(address.c_str()));
    out.push_back(c);
}

void AddHalf(std::vector<AvServerCandidate>& out, const std::string& half, int area, LONG defaultPort)
{
    int index = 0;
    size_t start = 0;
    for (size_t comma; (comma = half.find(',', start)) != std::string::npos; start = comma + 1)
        AddCandidate(out, half.substr(start, comma - start), area, index++, defaultPort);
    AddCandidate(out, half.substr(start), area, index, defaultPort);
}

uint32_t Read32(const BYTE* p, size_t size, size_t at)
{
    // A field that runs past the payload reads as 0, so a short packet gives zero addresses and
    // ports.
    uint32_t v = 0;
    if (at + 4 <= size)
        std::memcpy(&v, p + at, 4);
    return v;
}

uint16_t Read16(const BYTE* p, size_t size, size_t at)
{
    uint16_t v = 0;
    if (at + 2 <= size)
        std::memcpy(&v, p + at, 2);
    return v;
}

} // namespace

// With a, b and c for dotted addresses and defaults 7000 and 8000, "a:5000,b;c" gives a (area 1,
// index 0, port 5000), b (area 1, index 1, port 7000) and c (area 2, index 0, port 8000). Without
// a semicolon, or with an empty half, the list is empty.
std::vector<AvServerCandidate> ParseAVServerList(const std::string& text, LONG defaultPort1, LONG defaultPort2)
{
    std::vector<AvServerCandidate> out;
    const size_t semicolon = text.find(';');
    if (semicolon == std::string::npos)
        return out;
    const std::string first = text.substr(0, semicolon), second = text.substr(semicolon + 1);
    if (first.empty() || second.empty())
        return out;
    AddHalf(out, first, 1, defaultPort1);
    AddHalf(out, second, 2, defaultPort2);
    return out;
}

AvServerFailover::AvServerFailover()
    : m_seams{[] { return static_cast<uint32_t>(std::time(nullptr)); },
              [](uint32_t seed) {
                  std::minstd_rand generator(seed);
                  // The mask keeps the value non-negative, so the remainder taken in PickRandom is
                  // a valid index.
                  return static_cast<int>(generator() & 0x7FFFFFFF);
              }}
{
}

void AvServerFailover::Clear() { m_candidates.clear(); }

bool AvServerFailover::IsCurrentListed() const
{
    for (const AvServerCandidate& c : m_candidates)
        if (c.address == m_current.address &&
            (c.port == m_current.port || (c.port == 0 && m_current.port == kFallbackAVPort)))
            return true;
    return false;
}

AvFailoverStep AvServerFailover::OnList(const BYTE* payload, size_t size, int networkArea)
{
    AvFailoverStep step;
    Clear();
    step.stopRetry = step.stopCheck = true;
    m_fallbackFailures = 0;
    if (!payload)
        size = 0;
    size = std::min(size, kAVServerListPayloadSize);
    const AvServer default1{Read32(payload, size, 0), Read16(payload, size, 8)};
    const AvServer default2{Read32(payload, size, 4), Read16(payload, size, 10)};
    m_defaultPort1 = default1.port;
    m_defaultPort2 = default2.port;
    std::string text;
    if (size > 28) {
        const char* start = reinterpret_cast<const char*>(payload + 28);
        // The length is bounded because the text may fill the payload without a terminator.
        text.assign(start, strnlen(start, size - 28));
    }
    m_candidates = ParseAVServerList(text, m_defaultPort1, m_defaultPort2);

    const AvServer& own = networkArea == 2 ? default2 : default1;
    // The area whose server is taken, or 0 to keep the current one. The packet's server wins when
    // it differs from the current one; a random pick is made only when they are equal and the list
    // lacks it.
    int choice = 0;
    if (!(own == m_current)) {
        m_current = own;
        choice = networkArea == 2 ? 2 : 1;
    } else if (!IsCurrentListed()) {
        choice = PickRandom(networkArea);
    }
    if (choice != 0) {
        if (m_current.port == 0)
            m_current.port = DefaultPort(choice);
        step.setServer = true;
    }
    step.startCheck = true;
    return step;
}

int AvServerFailover::PickRandom(int networkArea)
{
    int inArea1 = 0, inArea2 = 0;
    for (const AvServerCandidate& c : m_candidates)
        ++(c.area == 2 ? inArea2 : inArea1);
    const uint32_t seed = m_seams.clock();
    const int area = networkArea == 2 ? 2 : 1;
    // Indexes start at 0 in each area, so the remainder names one candidate: a random 7 with three
    // in the area gives index 1. Without a match the function returns 0 and m_current stays as it
    // was.
    int r = 0;
    if (area == 2 && inArea2 > 0)
        r = m_seams.random(seed) % inArea2;
    else if (inArea1 > 0)
        r = m_seams.random(seed) % inArea1;
    for (const AvServerCandidate& c : m_candidates) {
        if (c.area != area || c.index != r)
            continue;
        m_current.address = c.address;
        m_current.port = c.port != 0 ? c.port : DefaultPort(area) != 0 ? DefaultPort(area) : kFallbackAVPort;
        return area;
    }
    return 0;
}

void AvServerFailover::Switch(int networkArea, AvFailoverStep& step)
{
    const int own = networkArea == 2 ? 2 : 1;
    const AvServerCandidate* found = nullptr;
    // The first pass tries the viewer's own area, the second the other one, both in list order; a
    // candidate that has just reached the limit is passed over.
    for (int pass = 0; pass < 2 && !found; ++pass)
        for (const AvServerCandidate& c : m_candidates)
            if ((pass == 0 ? c.area == own : c.area != own) && c.failures < kFailuresBeforeSwitch) {
                found = &c;
                break;
            }
    if (found) {
        m_current.address = found->address;
        const LONG defaultPort = DefaultPort(found->area);
        m_current.port = found->port != 0 ? found->port : defaultPort != 0 ? defaultPort : kFallbackAVPort;
        return;
    }
    // No candidate is below the limit here, so the pick ignores the counters and the check stops
    // until the retry.
    PickRandom(networkArea);
    step.stopCheck = true;
    step.startRetry = true;
}

AvFailoverStep AvServerFailover::OnLossReading(int loss, int networkArea)
{
    AvFailoverStep step;
    int* counter = &m_fallbackFailures;
    for (AvServerCandidate& c : m_candidates)
        if (c.address == m_current.address) {
            counter = &c.failures;
            break;
        }
    *counter = loss >= kBadLossReading ? *counter + 1 : 0;
    // Testing for equality makes the switch happen once in a run of bad readings, not at each one
    // past the limit. A good reading restarts the count: bad, good, bad leaves it at 1.
    if (*counter == kFailuresBeforeSwitch) {
        Switch(networkArea, step);
        step.setServer = true;
    }
    return step;
}

AvFailoverStep AvServerFailover::OnRetry()
{
    // Without this reset Switch would go on passing over the candidates that had reached the
    // limit.
    for (AvServerCandidate& c : m_candidates)
        c.failures = 0;
    AvFailoverStep step;
    step.stopRetry = true;
    step.startCheck = true;
    return step;
}
