// The room's AV servers: the list the room server sends on entry, which
// server the engine talks to, and the move to another one after three bad
// loss readings in a row. No timers or engine here: each step says what the
// room window must do.
#pragma once

#include "dotted_address.h"
#include "wintypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr LONG kFallbackAVPort = 17600;
// The list notice's payload as the room server sends it.
constexpr size_t kAVServerListPayloadSize = 540;
// A reading at or above this counts against the current server.
constexpr int kBadLossReading = 16;
constexpr int kFailuresBeforeSwitch = 3;

struct AvServerCandidate {
    LONG port = 0; // the item's, else the area's default, 0 when none
    int area = 1;  // 1 or 2
    int index = 0; // place within its half of the list
    int failures = 0;
    DWORD address = 0; // network byte order, INADDR_NONE for a bad text
};

struct AvServer {
    DWORD address = 0; // network byte order
    LONG port = 0;     // 0: the fallback port
    bool operator==(const AvServer&) const = default;
};

// Candidates of the list text "area-1 items;area-2 items", items
// "a.b.c.d[:port]" separated by ",". Nothing unless both halves hold text.
std::vector<AvServerCandidate> ParseAVServerList(const std::string& text, LONG defaultPort1, LONG defaultPort2);

// What the window does after a step.
struct AvFailoverStep {
    bool setServer = false;   // give the engine (and the popups) the current server
    bool stopCheck = false;   // stop the 5 s loss check
    bool startCheck = false;  // start it unless it runs
    bool stopRetry = false;   // stop the 3 min pause
    bool startRetry = false;  // start it
};

class AvServerFailover {
public:
    // The clock seeds the random pick; the generator answers a value from 0
    // up for a seed.
    struct Seams {
        std::function<uint32_t()> clock;
        std::function<int(uint32_t seed)> random;
    };
    AvServerFailover();
    explicit AvServerFailover(Seams seams) : m_seams(std::move(seams)) {}

    // The list notice; its payload is read no further than its own size or
    // the notice's 540 bytes.
    AvFailoverStep OnList(const BYTE* payload, size_t size, int networkArea);
    // A loss check with the reading of the engine.
    AvFailoverStep OnLossReading(int loss, int networkArea);
    // After the pause every candidate gets a fresh start.
    AvFailoverStep OnRetry();
    void Clear();

    const AvServer& Current() const { return m_current; }
    void SetCurrent(const AvServer& server) { m_current = server; }
    // The port the engine is given: the current one, 17600 when 0.
    LONG CurrentPortOrFallback() const { return m_current.port != 0 ? m_current.port : kFallbackAVPort; }
    const std::vector<AvServerCandidate>& Candidates() const { return m_candidates; }
    bool IsCurrentListed() const;
    // 1 or 2, the area of the server picked at random; 0 when none.
    int PickRandom(int networkArea);
    void Switch(int networkArea, AvFailoverStep& step);

private:
    LONG DefaultPort(int area) const { return area == 2 ? m_defaultPort2 : m_defaultPort1; }

    Seams m_seams;
    std::vector<AvServerCandidate> m_candidates;
    LONG m_defaultPort1 = 0, m_defaultPort2 = 0;
    AvServer m_current;
    int m_fallbackFailures = 0; // while the current server is not listed
};
