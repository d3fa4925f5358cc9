/*
 * Holds the popup video's view modes and the fixed positions around it. A mode change stops the
 * video, resizes and reconfigures the popup, then leaves the user pending until the timer shows
 * him again.
 */
#include "game_screen_view.h"

SIZE GameScreenPopupSize(int mode, bool& known)
{
    known = true;
    switch (mode) {
    case 0:
        return {271, 211};
    case 1:
        return {351, 271};
    case 2:
        return {23, 50};
    default:
        known = false;
        return {0, 0};
    }
}

const char16_t* GameScreenViewModeConfig(int mode)
{
    switch (mode) {
    case 0:
        return u"Sorvane\\AVModule-4.xml";
    case 1:
        return u"Sorvane\\AVModule-5.xml";
    default:
        return nullptr;
    }
}

void CGameScreenViewMode::SetViewMode(int mode)
{
    if (mode == m_mode)
        return;
    LONG id = m_popup.UserId();
    CString name;
    if (id != 0) {
        name = m_popup.UserName();
        m_popup.SetPendingUser(id, name, 0);
    }
    // A mode outside 0 to 2 leaves the old one in place, but the steps below still restart the
    // video.
    if (mode >= 0 && mode <= 2)
        m_mode = mode;
    if (!m_popup.HasWindow())
        return;
    m_popup.PlaceAtOwnTopLeft(m_mode);
    m_popup.ApplyViewModeConfig(m_mode);
    m_pendingId = id;
    m_pendingName = name;
    m_popup.StartRestartTimer();
}

void CGameScreenViewMode::OnRestartTimer()
{
    if (m_pendingId != 0 && !m_pendingName.IsEmpty()) {
        const bool viewer = m_popup.IsViewer(m_pendingId);
        m_popup.SetPendingUser(m_pendingId, m_pendingName, viewer ? 1 : 2);
        if (viewer)
            m_popup.SetAudioEnabled(true);
    }
    // Clearing the user and killing the timer makes the restart happen once per change.
    m_pendingId = 0;
    m_pendingName = CString();
    m_popup.KillRestartTimer();
}

GameScreenTops GameScreenTopsFor(bool fullScreen)
{
    return fullScreen ? GameScreenTops{0, 25, 29} : GameScreenTops{39, 64, 68};
}

// With client top 100 and content from 0 to 1000, mic 1 gives 229, 167 and other mics 525, 167.
POINT GameScreenFansPopupPos(const RECT& client, const RECT& content, int mic)
{
    return {mic == 1 ? content.left + 229 : content.right - 475, client.top + 67};
}
