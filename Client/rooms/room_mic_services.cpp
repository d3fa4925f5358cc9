/*
 * Implements the part of a mic host that does not depend on a room's layout, once for both host
 * interfaces. The methods mostly forward to the room's user bar, connection, chat lines, private
 * mics or visit, while the viewer's id and record come from g_GlobalData instead of the room.
 */
#include "room_mic_services.h"

#include "big_screen_mic_host.h"
#include "global_data.h"
#include "player_dlg.h"
#include "room_bars.h"
#include "room_timers.h"
#include "room_viewer_state.h"
#include "std_room_mic_host.h"
#include "wnd_user_bar.h"

template <class Host> void CRoomMicServices<Host>::RefreshUser(const RoomUserRecord& user)
{
    // Without a user bar window the refresh is dropped silently.
    if (HasWindow(m_room.m_pUserBar))
        m_room.m_pUserBar->UpdateUser(user);
}

template <class Host> std::optional<RoomUserRecord> CRoomMicServices<Host>::FindUser(LONG userId) const
{
    return m_room.m_connection.FindUser(userId);
}

template <class Host> void CRoomMicServices<Host>::ShowSystemText(const CString& html) { m_room.Lines().ShowSystemText(html); }

template <class Host> void CRoomMicServices<Host>::ShowSystemText12(const CString& html)
{
    m_room.Lines().ShowSystemText12(html);
}

template <class Host> void CRoomMicServices<Host>::ShowSystemMessage(const CString& html, int kind)
{
    m_room.Lines().ShowSystemMessage(html, kind);
}

template <class Host> CString CRoomMicServices<Host>::GetMicName(int position) const
{
    return m_room.Users().GetMicName(position);
}

template <class Host> void CRoomMicServices<Host>::OnPrivateMicVideo(int op, LONG userId)
{
    m_room.PrivateMics().OnVideo(op, userId);
}

template <class Host> LONG CRoomMicServices<Host>::LastPrivateMicPosition() const
{
    return m_room.PrivateMics().LastReleasedSeat();
}

template <class Host> void CRoomMicServices<Host>::AutoOnMic(int on) { m_room.Visit().AutoOnMic(on); }

template <class Host> void CRoomMicServices<Host>::RestartAutoOffTimer()
{
    // The running timer is stopped before the new one starts, so the whole of kAutoMicMs counts
    // again from this call.
    m_room.Visit().StopAutoMicTimer();
    m_room.StartRoomTimer(room_timers::kAutoMic, room_timers::kAutoMicMs);
}

// A reference and not a copy: what the mic machine changes through it changes the room's own
// lists.
template <class Host> PrivateMicSeatLists& CRoomMicServices<Host>::Seats() { return m_room.PrivateMics().Seats(); }

template <class Host> LONG CRoomMicServices<Host>::ViewerId() const { return g_GlobalData.CurrentUser.userId; }

// Also writable: a state bit set through it is seen by other readers of the global record, such as
// the stateBits test in ForgetLeftUser.
template <class Host> RoomUserRecord& CRoomMicServices<Host>::ViewerRecord() { return g_GlobalData.OwnRoomUser; }

template <class Host> void CRoomMicServices<Host>::SetViewerOnMic(int onMic) { g_RoomViewer().OnMic = onMic; }

// The template bodies are in this source file, so they must be instantiated here for each host
// interface; another interface needs its own line, or its link will not resolve these members.
template class CRoomMicServices<IStdRoomMicHost>;
template class CRoomMicServices<IBigScreenMicHost>;
