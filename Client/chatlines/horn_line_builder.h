// Horn lines: system broadcasts and manager messages in the private pane,
// with emoticons, rank badges written as "userflag=" markers and, in a
// broadcast, an HTML island between the own markers.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"
#include "chat_pane.h"
#include "chat_profile.h"
#include "wintypes.h"

#include <cstddef>
#include <functional>

#pragma pack(push, 1)

// The horn notice: its source, and the horn's chat record at 80 (kind at
// 80, text at 180) as the room server sent it.
struct HornNoticeRecord {
    BYTE reserved0[4];   // 0
    LONG source;         // 4: 3 or 5; 5 plays the message sound
    BYTE reserved8[72];  // 8
    WORD kind;           // 80: 1 system broadcast, 4 manager message
    BYTE reserved82[98]; // 82
    WCHAR text[462];     // 180: zero-terminated
};
static_assert(sizeof(HornNoticeRecord) == 1104);
static_assert(offsetof(HornNoticeRecord, kind) == 80 && offsetof(HornNoticeRecord, text) == 180);

#pragma pack(pop)

constexpr int kSystemBroadcastHorn = 1;
constexpr int kManagerHorn = 4;

// The text up to its first zero, within the record.
CString HornNoticeText(const HornNoticeRecord& record);

class CHornLineBuilder {
public:
    CHornLineBuilder(const ChatProfile& profile, const ChatContext& context, const ChatLineState& state)
        : m_profile(profile), m_context(context), m_state(state)
    {
    }

    // Kind 1, and kind 4 unless NoGame is set, become lines of the pane;
    // false for the horns the horn bar shows instead.
    bool AddHornMessage(IChatPane& pane, int kind, const CString& text, int source);
    void AddHornLine(IChatPane& pane, const CString& text, int source);
    void AddManagerHornLine(IChatPane& pane, const CString& text, int source);

private:
    CString PlainPart(const CString& text, bool markers) const;
    CString BadgeMarkers(const CString& text) const;
    void PlaySound(int source) const;

    const ChatProfile& m_profile;
    const ChatContext& m_context;
    const ChatLineState& m_state;
};

// Emoticon codes of a horn: ":" and four characters whose third and fourth
// lie between "*" and "9".
CString HornFacePass(const CString& text, const IChatSettings& settings);
// The same with the program folder and the catalogue's look-up given apart.
CString HornFacePass(const CString& text, const CString& appPath,
                     const std::function<CString(const CString& code)>& facePath);
