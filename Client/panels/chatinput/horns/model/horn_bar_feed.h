// What a horn bar does with the records the room window hands it: each
// horn, broadcast or chat record picks its line by sub-kind and becomes one
// append to the bar's pane; siege results update the siege state. The bar
// window owns one and forwards to it.
#pragma once

#include "chat_pane.h"
#include "horn_bar_lines.h"
#include "siege_state.h"

// Horn sub-kinds: the u16 at the start of a horn's chat record.
enum HornSubKind : WORD {
    kHornUser = 0,
    kHornBroadcast = 1,
    kHornStage = 2,
    kHornGiftShow = 3,
    kHornManager = 4,
    kHornLucky = 5,
    kHornStageInfo = 6,
    kHornSystem = 7,
};

// The colour of a chat record that carries no horn (#ff6464).
constexpr COLORREF kPlainHornColour = 0x6464FF;

class CHornBarFeed {
public:
    CHornBarFeed(IHornBarHost& host, HornBarLook look) : m_host(host), m_look(look) {}

    // The pane the lines go to; none: lines are dropped.
    void SetPane(IChatPane* pane) { m_pane = pane; }

    // A horn chat record (sub-kind at 0, length at 2, colour at 4, font at 8,
    // text at 100) with the values of the notice that carried it.
    void AddHornRecord(const BYTE* record, size_t size, int kind, DWORD roomId, DWORD senderRole, DWORD senderId);
    // A ChatMsgRecord (kind at 4, room id at 12, a horn chat record or a text
    // at 80); a broadcast passes its room id to the stage lines of big horns.
    void AddChatRecord(const BYTE* record, size_t size, bool broadcast);
    // quiet: the state is stored and shown without a text for the viewer.
    void OnSiegeResult(const BYTE* record, size_t size, int quiet);
    void AddSiegeInfoLine();

    const SiegeState& Siege() const { return m_siege; }

private:
    void Append(const CString& line, int kind);

    IHornBarHost& m_host;
    HornBarLook m_look;
    IChatPane* m_pane = nullptr;
    SiegeState m_siege;
};

// A horn chat record's parts; zeros and an empty text for a short record.
struct HornRecordView {
    WORD subKind = 0;
    WORD length = 0;
    COLORREF colour = 0;
    bool hasStyle = false;
    LOGFONTW style = {};
    CString text;
    // The u32 and the u16 in the record's last four bytes (by its length).
    DWORD tailValue = 0;
    WORD tailWord = 0;
};
HornRecordView ReadHornRecord(const BYTE* record, size_t size);
