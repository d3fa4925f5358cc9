// The hover tip's states: idle, pending (the initial delay runs), visible
// (the hide checks run). The window relays every message of its owner and
// reports its timers; the machine says where the tip shows and when it goes.
#pragma once

#include "model_timers.h"

constexpr UINT kTipShowTimer = 1, kTipHideCheckTimer = 4, kTipOverTipTimer = 5, kTipSixthTimer = 6;

struct TipMetrics {
    SIZE item{0, 0};
    SIZE cursor{32, 32};
    SIZE screen{1920, 1080};
    UINT initialMs = 300;
    UINT hideCheckMs = 2000;
    UINT reshowMs = 100; // kept only
};

class ITipView {
public:
    virtual ~ITipView() = default;
    virtual void ShowTip(const RECT& screenRect) = 0;
    virtual void HideTip() = 0;
    virtual bool TipVisible() const = 0;
};

enum class TipEvent { Move, Button, Other };

// One relayed message: whether its window is a registered tool, whether it
// is the current tool or inside it, and the owner's window rectangle.
struct TipMessage {
    TipEvent event = TipEvent::Other;
    HWND window = nullptr;
    POINT cursor{};
    bool isTool = false;
    bool inCurrentTool = false;
    RECT ownerRect{};
};

class CMultiTipMachine {
public:
    CMultiTipMachine(IModelTimers& timers, ITipView& view) : m_timers(timers), m_view(view) {}
    TipMetrics metrics;

    void Relay(const TipMessage& message);
    void OnShowTimer(POINT cursor);
    void OnHideCheck(POINT cursor, const RECT& toolRect);
    void OnOverTipCheck(POINT cursor, const RECT& tipClientOnScreen);
    // A move over the tip itself, in its client coordinates.
    void OnTipMove(POINT point, const RECT& tipClient);

    HWND CurrentTool() const { return m_tool; }
    bool Pending() const { return m_pending; }
    void Hide();

private:
    void Place(const RECT& ownerRect);

    IModelTimers& m_timers;
    ITipView& m_view;
    bool m_started = false;
    POINT m_last{};
    HWND m_tool = nullptr;
    bool m_pending = false;
    POINT m_show{};
    RECT m_hot{};
};
