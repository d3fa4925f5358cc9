// The chat view's input and control rules without a window: which faces a
// viewer may send, the send modes, the automatic-reply commands, the mic
// requests and which menu items are offered and enabled.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <functional>
#include <vector>

// The viewer as these rules see him: role word, badge word (word B of the
// own room record) and the hall's second flag word (0x2 public seat, 0x4
// private seat).
struct ChatViewer {
    DWORD userId = 0;
    DWORD role = 0;
    DWORD badge = 0;
    DWORD seatBits = 0;
};

// Face codes of restricted categories become "～" for a viewer without the
// ranks that may use them; known tells a catalogue code from other text.
CString FilterFaces(const CString& text, const char16_t* categories, const std::function<bool(const CString&)>& known);
CString FilterViewerFaces(const CString& text, const ChatViewer& viewer, const std::function<bool(const CString&)>& known);

// May switch to temporary-notice mode.
bool HasNoticeModeRights(DWORD role);

// Enter and Alt+Enter: the mode the line goes out in (true: temporary notice).
bool NoticeModeAfterEnter(bool noticeMode, DWORD role);
bool NoticeModeAfterAltEnter(bool noticeMode, DWORD role);

// Menu command ids of the send-mode and mic menus.
constexpr UINT kCmdChatMode = 11500, kCmdNoticeMode = 11501, kCmdAutoReplySetup = 11502, kCmdAutoReplyOff = 11503,
               kCmdAutoReplyFirst = 11504;
constexpr UINT kCmdMicQueue = 2318, kCmdPublicSeat = 2319, kCmdPrivateMicVip = 2320, kCmdPrivateMicConsent = 2321;
constexpr UINT kCmdMicMenu = 2121, kCmdSendModeMenu = 2315;

struct AutoReplyChoice {
    enum Action { None, OpenDialog, Off, Choose } action = None;
    int index = 0; // Choose: 1..count a saved reply, count + 1 the custom one
};
// A command of the automatic-reply part of the send-mode menu (11502 to
// 11504 + count); None for any other id.
AutoReplyChoice AutoReplyCommand(UINT id, int savedCount, int current);

struct ChatMenuItem {
    UINT id = 0; // 0: separator
    CString text;
    bool checked = false;
};
// The send-mode menu for a viewer.
std::vector<ChatMenuItem> SendModeMenu(const ChatViewer& viewer, bool noticeMode, const std::vector<CString>& saved,
                                       const CString& custom, int current);
// A saved reply as the menu lists it: at most 10 characters, then "...".
CString MenuReplyText(const CString& reply);
std::vector<ChatMenuItem> MicMenu();

// The seats and room kind the mic rules read.
struct MicSeats {
    LONG seatUser[4] = {}; // index 1 to 3: who sits there, 0 = free
    int roomKind = 0;
    bool thirdSeatBlocked = false; // the layouts' mic-seat flag
};
// Rooms of these kinds have one public seat.
bool HasOneSeat(int roomKind);
// The public seat a request names; 0 when none is free.
int PickPublicSeat(const MicSeats& seats);
bool HasMicRequestRights(DWORD role);
// True when the viewer sits on a public seat that counts in this room.
bool SitsOnPublicSeat(const MicSeats& seats, DWORD viewerId);

struct ChatMicRequest {
    LONG userId;
    LONG operation; // 0 queue, 1 leave the queue, 2 a seat, 3 leave the seat
    LONG seat;
    LONG userId2;
};
static_assert(sizeof(ChatMicRequest) == 16);

// Command 2318: a seat for the ranks that may ask for one, else the queue.
ChatMicRequest MicButtonRequest(const ChatViewer& viewer, const MicSeats& seats);
// Command 2319: a seat, or nothing (false) when none is free.
bool PublicSeatRequest(const ChatViewer& viewer, const MicSeats& seats, ChatMicRequest& request);

// The mic command while the button is pending: what leaving sends.
struct MicLeave {
    bool leavePrivateMic = false; // leave the private seat instead of sending
    ChatMicRequest request{};
};
MicLeave MicLeaveRequest(const ChatViewer& viewer, const MicSeats& seats);

// The mic command while the button is off.
enum class MicMenuAction { InvisibleRefused, GuestPrompt, AlreadySeated, ShowMenu };
MicMenuAction MicMenuDecision(const ChatViewer& viewer, const MicSeats& seats);

// Update handlers of the mic menu.
bool TakePublicSeatEnabled(const ChatViewer& viewer, const MicSeats& seats);
bool PrivateMicVipEnabled(const ChatViewer& viewer, size_t vipListSize);
bool PrivateMicConsentEnabled(const ChatViewer& viewer, size_t consentListSize);

// "name(id)" of the input box's user reference; false without both parts.
bool ParseUserReference(const CString& text, CString& name, DWORD& userId);
