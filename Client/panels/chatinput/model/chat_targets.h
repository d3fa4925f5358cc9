// The chat tool bar's addressee: the target box with "所有人" and the five
// most recent targets, the typed name, and the whisper box with its rights.
#pragma once

#include "chat_sender.h"
#include "cstring.h"
#include "wintypes.h"

#include <vector>

// What the target box asks of the room window.
class IChatTargetRoom {
public:
    virtual ~IChatTargetRoom() = default;
    // 0 when nobody in the room has the name.
    virtual DWORD FindUserIdByName(const CString& name) const = 0;
    virtual bool IsOwnId(DWORD userId) const = 0;
};

struct ChatTargetEntry {
    CString name;
    DWORD userId = 0;
};

class CChatTargets {
public:
    static constexpr const char16_t* kEveryone = u"所有人";
    static constexpr int kRecentTargets = 5;

    CChatTargets();

    // Null while the bar has no room window: typed names then fall back
    // to everyone and nothing is remembered.
    void SetRoom(const IChatTargetRoom* room) { m_room = room; }

    const std::vector<ChatTargetEntry>& Entries() const { return m_entries; }
    const CString& EditText() const { return m_editText; }
    DWORD TargetId() const { return m_targetId; }
    bool IsWhisper() const { return m_whisper; }
    // The addressee as the send path takes it; "所有人" is no name.
    ChatTarget Target() const;

    void SetTarget(const CString& name, DWORD userId);
    // An id of 0 also unticks the whisper box.
    void SetTargetId(DWORD userId);
    // A recent target picked from the list.
    void SelectEntry(int index);
    // The box's text was typed into.
    void OnEditChange(const CString& text);
    // The box lost the focus: a typed name becomes the target when a user
    // other than the viewer has it, otherwise the target is everyone.
    void OnKillFocus();
    // After each chat line: the target moves to the end of the recent list,
    // the oldest recent target giving way when there are five.
    void RememberTarget();
    // The target left the room: back to everyone.
    void OnUserLeft(DWORD userId);

    // The whisper box was clicked; returns the refusal to show, or an empty
    // text. hasRights: the viewer's whisper rights.
    CString OnWhisperClick(bool hasRights);
    // Ticks the box only when a target is chosen and the viewer has the
    // member privilege; false unticks it.
    void SetWhisper(bool on, bool memberPrivilege);

private:
    int FindRecent(const CString& name) const;

    const IChatTargetRoom* m_room = nullptr;
    std::vector<ChatTargetEntry> m_entries;
    CString m_editText;
    DWORD m_targetId = 0;
    bool m_whisper = false;
    bool m_edited = false;
};
