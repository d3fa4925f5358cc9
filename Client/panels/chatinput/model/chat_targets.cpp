/*
 * Keeps the addressee as a box text, a user id and a whisper flag that have to agree. Typing
 * changes only the text; losing the focus looks the name up in the room and either sets its id or
 * falls back to everyone. Each change of the id goes through SetTargetId, so the whisper flag is
 * never left on without a target. Entry 0 of the list is the everyone entry and stays put; recent
 * targets follow it, oldest first.
 */
#include "chat_targets.h"

CChatTargets::CChatTargets()
{
    m_entries.push_back({kEveryone, 0});
    SetTarget(kEveryone, 0);
}

ChatTarget CChatTargets::Target() const
{
    ChatTarget target;
    target.id = m_targetId;
    target.whisper = m_whisper;
    // A name typed but not yet looked up is passed on as well, beside the id held so far.
    if (m_targetId != 0 || m_editText != kEveryone)
        target.name = m_editText;
    return target;
}

void CChatTargets::SetTarget(const CString& name, DWORD userId)
{
    m_editText = name;
    SetTargetId(userId);
}

void CChatTargets::SetTargetId(DWORD userId)
{
    m_targetId = userId;
    if (userId == 0)
        m_whisper = false;
}

void CChatTargets::SelectEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    m_editText = m_entries[index].name;
    SetTargetId(m_entries[index].userId);
}

void CChatTargets::OnEditChange(const CString& text)
{
    m_editText = text;
    m_edited = true;
}

void CChatTargets::OnKillFocus()
{
    if (!m_edited)
        return;
    m_edited = false;
    if (!m_editText.IsEmpty() && m_room) {
        const DWORD id = m_room->FindUserIdByName(m_editText);
        if (id != 0 && !m_room->IsOwnId(id)) {
            SetTargetId(id);
            return;
        }
    }
    SetTarget(kEveryone, 0);
}

int CChatTargets::FindRecent(const CString& name) const
{
    // Whole names, letter case counting: "abc" is not "abcd" nor "ABC".
    for (int i = 1; i < static_cast<int>(m_entries.size()); ++i) {
        if (m_entries[i].name == name)
            return i;
    }
    return -1;
}

void CChatTargets::RememberTarget()
{
    const CString name = m_editText;
    if (name.IsEmpty() || !m_room)
        return;
    const int known = FindRecent(name);
    const DWORD id = m_room->FindUserIdByName(name);
    if (id == 0 || m_room->IsOwnId(id))
        return;
    // A known name is taken out and appended again with its fresh id. A new one pushes out index
    // 1, the oldest, once the list holds six entries: everyone plus five.
    if (known >= 0) {
        m_entries.erase(m_entries.begin() + known);
    } else if (static_cast<int>(m_entries.size()) > kRecentTargets) {
        m_entries.erase(m_entries.begin() + 1);
    }
    m_entries.push_back({name, id});
    m_editText = name;
}

void CChatTargets::OnUserLeft(DWORD userId)
{
    if (userId != 0 && userId == m_targetId)
        SetTarget(kEveryone, 0);
}

CString CChatTargets::OnWhisperClick(bool hasRights)
{
    // Only a click with a target and the box unticked can tick it; any other click unticks it.
    if (m_targetId != 0 && !m_whisper) {
        if (hasRights) {
            m_whisper = true;
            return {};
        }
        m_whisper = false;
        return u"对不起，游客和普通用户不能进行私人聊天，立即成为vip！";
    }
    m_whisper = false;
    return {};
}

void CChatTargets::SetWhisper(bool on, bool memberPrivilege)
{
    if (!on)
        m_whisper = false;
    else if (m_targetId != 0 && memberPrivilege)
        m_whisper = true;
}
