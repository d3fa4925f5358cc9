// The room's lines in its chat view and horn bar: chat records and notices,
// horns, system texts, the chat target and the chat panes.
#include "room_lines.h"

#include "chat_view.h"
#include "global_data.h"
#include "horn_line_builder.h"
#include "player_dlg.h"
#include "wnd_host_av_bar.h"
#include "wnd_horn_msg_bar.h"

#include <cstring>

namespace {

bool HasOpenWindow(const CWnd* wnd) { return wnd && wnd->GetSafeHwnd(); }

} // namespace

CChatView* CRoomLines::View() const
{
    // A view without a window counts as none, so callers need a single null check for both cases.
    CChatView* view = m_room.GetChatView();
    return view && view->GetSafeHwnd() ? view : nullptr;
}

void CRoomLines::AddChatMessage(const ChatMsgRecord* record, LPARAM value)
{
    if (!record)
        return;
    // Each case returns even when nothing could take the record, so a horn that finds its bar
    // closed is dropped and never turns up in the chat as text.
    switch (record->kind) {
    case 2:
    case 13: m_room.AddGiftLine(reinterpret_cast<const BYTE*>(record->text), sizeof record->text, value); return;
    case 3:
    case 5:
        if (CWndHornMsgBar* bar = m_room.GetHornBar(); HasOpenWindow(bar))
            bar->AddChatRecord(reinterpret_cast<const BYTE*>(record), sizeof *record);
        return;
    case 6:
    case 14:
        // Only the text area is handed on. The siege record inside it has a kind of its own, which
        // OnSiegeResult checks; the outer kind just brings it here.
        m_room.Horns().OnSiegeResult(reinterpret_cast<const BYTE*>(record->text), sizeof record->text, value);
        return;
    }
    if (CChatView* view = View()) {
        view->AddMsgRecordIfOpen(*record);
        m_room.FlashIfInactive();
    }
}

void CRoomLines::AddChatNotice(const ChatMsgRecord* record, LPARAM)
{
    if (!record)
        return;
    // The same two horn kinds as in AddChatMessage, but entered in the bar as broadcasts. Of the
    // other kinds only 4 reaches the chat.
    if (record->kind == 3 || record->kind == 5) {
        if (CWndHornMsgBar* bar = m_room.GetHornBar(); HasOpenWindow(bar))
            bar->AddBroadcastRecord(reinterpret_cast<const BYTE*>(record), sizeof *record);
        return;
    }
    if (record->kind != 4)
        return;
    if (CChatView* view = View()) {
        view->AddKind4RecordIfOpen(*record);
        m_room.FlashIfInactive();
    }
}

void CRoomLines::AddRoomChat(const RoomChatRecord* record)
{
    // The view's answer decides about the flash: a null record, a closed view or a record it does
    // not take leaves the window quiet.
    if (CChatView* view = View(); record && view && view->OnChatMessageIfOpen(record))
        m_room.FlashIfInactive();
}

void CRoomLines::AddHornMessage(const BYTE* data, size_t size)
{
    // The copy below and the reads at fixed offsets up to 80 all rest on this size check.
    if (!data || size < sizeof(HornNoticeRecord))
        return;
    HornNoticeRecord horn;
    std::memcpy(&horn, data, sizeof horn);
    // A system broadcast goes to the chat whatever NoGame is. With NoGame at 1 a manager horn
    // fails this test and goes on to the horn bar.
    if (horn.kind == kSystemBroadcastHorn || (horn.kind == kManagerHorn && g_GlobalData.NoGame == 0)) {
        if (CChatView* view = View())
            view->AddHornMessage(horn);
        return;
    }
    CWndHornMsgBar* bar = m_room.GetHornBar();
    if (!HasOpenWindow(bar))
        return;
    DWORD sender = 0, roomId = 0, role = 0;
    std::memcpy(&sender, data, 4);
    std::memcpy(&roomId, data + 12, 4);
    std::memcpy(&role, data + 64, 4);
    // The first 80 bytes are the notice's head and the bar gets what follows, so a 600-byte notice
    // passes on 520.
    bar->AddHornRecord(data + 80, size - 80, horn.source, roomId, role, sender);
}

void CRoomLines::AddHornBarRecord(const BYTE* record, int kind)
{
    if (CWndHornMsgBar* bar = m_room.GetHornBar(); record && HasOpenWindow(bar))
        bar->AddHornRecord(record, 1024, kind, 0, 0, 0);
}

void CRoomLines::ShowSystemText(const CString& text)
{
    // The record lives on this stack frame and AddChatMessage is virtual, so a layout's override
    // receives it too and must not keep the pointer.
    ChatMsgRecord record = MakeChatMsgRecord(11, 0, text);
    AddChatMessage(&record, 0);
}

void CRoomLines::ShowSystemText12(const CString& text)
{
    ChatMsgRecord record = MakeChatMsgRecord(12, 0, text);
    AddChatMessage(&record, 0);
}

void CRoomLines::ShowSystemMessage(const CString& text, int kind)
{
    // The kind runs through the switch in AddChatMessage, so 3 or 5 would send the text to the
    // horn bar instead of the chat.
    ChatMsgRecord record = MakeChatMsgRecord(kind, 0, text);
    AddChatMessage(&record, 0);
    // The login is requested even when no chat view was there to show the text.
    if (kind == 10)
        m_room.RequestLogin();
}

// A peer's latency report reaches the host video bar showing him.
void CRoomLines::ShowLatency(LONG userId, LONG delay)
{
    // The first seat whose bar shows the user ends the search, even if that bar has no window to
    // update.
    for (int seat = 1; seat <= 3; ++seat)
        if (CWndHostAVBar* bar = m_room.GetHostAVBar(seat); bar && static_cast<LONG>(bar->GetUserId()) == userId) {
            if (bar->GetSafeHwnd())
                bar->SetNetworkDelay(static_cast<DWORD>(delay));
            return;
        }
}

CChatToolBar* CRoomLines::ChatTargetBar()
{
    CChatView* view = View();
    // The bar is part of the view, so the pointer is good only as long as the view is; ask again
    // instead of storing it.
    return view ? &view->ToolBar() : nullptr;
}

LONG CRoomLines::ChatTargetId()
{
    // Asking the virtual ChatTargetBar lets this serve layouts that have a tool bar but no chat
    // view.
    CChatToolBar* bar = ChatTargetBar();
    return bar ? static_cast<LONG>(bar->GetTargetId()) : 0;
}

void CRoomLines::StartPrivateChat(int on)
{
    if (CChatToolBar* bar = ChatTargetBar())
        bar->SetWhisper(on != 0);
}

void CRoomLines::SendToChatInput(LONG userId)
{
    if (CChatToolBar* bar = ChatTargetBar())
        bar->OnUserLeft(static_cast<DWORD>(userId));
}

void CRoomLines::BlockAutoReply(LONG userId)
{
    if (CChatView* view = View())
        view->BlockAutoReply(userId);
}

void CRoomLines::ShowChatFloatWnd(int show)
{
    if (CChatView* view = View())
        view->ShowFloatWnd(show);
}

void CRoomLines::ResetChatPanes()
{
    if (CChatView* view = View())
        view->ResetPanes();
}

int CRoomLines::LayoutChatArea(const CRect& area, int, int)
{
    // MoveWindow wants a size, not the far corner: left 10 and right 210 become a width of 200.
    // The drag and the flag play no part here, and the answer asks for a repaint even without a
    // view.
    if (CChatView* view = View())
        view->MoveWindow(area.left, area.top, area.Width(), area.Height());
    return 1;
}
