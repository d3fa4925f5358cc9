// The lucky-award strip's lines and motion: the award notices and lucky-box
// summaries it reads, the scroll to the newest line in 4-px steps, the shake
// of a 500x line, and when the ten-second close countdown runs.
#pragma once

#include "cstring.h"
#include "model_timers.h"
#include "wintypes.h"

#include <optional>
#include <vector>

constexpr UINT kStripScrollTimer = 1, kStripCloseTimer = 2, kStripShakeTimer = 3;
constexpr UINT kStripScrollMs = 100, kStripCloseMs = 10000, kStripShakeMs = 30;
constexpr int kAwardLineHeight = 26, kStripScrollStep = 4;
constexpr int kAwardNameLength = 31;
// One summary adds at most this many lines, whatever its counts say.
constexpr LONG kMaxSummaryLines = 100;

struct AwardLine {
    LONG multiplier = 0;
    LONG amount = 0;
    LONG propId = 0;
    LONG senderId = 0;
    LONG sequence = 0;
    CString senderName; // at most 31 characters
    bool shaken = false;
    int kind = 1;       // 1 award (catalogue prop), 0 summary (package prop)
};

struct AwardNotice {
    LONG senderId = 0, receiverId = 0, propId = 0;
    bool lucky = false;
    bool senderInvisible = false;
    bool namesInRecord = false; // the name block held at least 4 bytes
    CString senderName;
    struct Award {
        LONG amount;
        SHORT multiplier;
    };
    std::vector<Award> awards;
};
// Both blocks bounded by what was received: a length that passes the end
// keeps what lies inside. Nothing when the first head is incomplete.
std::optional<AwardNotice> ReadAwardNotice(const BYTE* data, size_t size);

struct LuckySummary {
    LONG senderId = 0, propId = 0;
    bool valid = false;
    LONG counts[3] = {};  // 10x, 50x, 500x
    LONG totals[3] = {};
};
std::optional<LuckySummary> ReadLuckySummary(const BYTE* data, size_t size);


// What the strip asks of the room window.
class IAwardStripRoom {
public:
    virtual ~IAwardStripRoom() = default;
    virtual bool HasProp(LONG propId) = 0;
    virtual bool GetUserName(LONG userId, CString& name) = 0;
    virtual bool ViewerIsSysManager() = 0;
};

class CAwardStrip {
public:
    explicit CAwardStrip(IModelTimers& timers) : m_timers(timers) {}

    // True when lines were added: the window shows and scrolls.
    bool AddAwardList(IAwardStripRoom& room, const BYTE* data, size_t size);
    bool AddAwardSummary(const BYTE* data, size_t size, const CString& senderName);

    void OnScrollTick();
    // The move of one shake tick, or nothing (the shake is over).
    std::optional<POINT> OnShakeTick();
    void OnHover();
    void OnLeave();
    void StepUp();
    void StepDown();

    const std::vector<AwardLine>& Lines() const { return m_lines; }
    int Offset() const { return m_offset; }
    int CurrentIndex() const { return m_offset / kAwardLineHeight; }
    bool Hovered() const { return m_hover; }
    int ShakeCount() const { return m_shake; }

private:
    void Append(AwardLine line);
    void StartScrolling();

    IModelTimers& m_timers;
    std::vector<AwardLine> m_lines;
    LONG m_counter = 0;
    int m_offset = 0;
    int m_shake = 0;
    bool m_hover = false;
};
