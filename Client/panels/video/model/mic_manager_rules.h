// What the mic and sound manager bars decide without a window: the items of
// the mic menu and when each is enabled, the public seat a viewer takes, and
// which mic "下麦" leaves.
#pragma once

#include "wintypes.h"

#include <vector>

namespace MicBarId {
constexpr UINT MicMenu = 2121, Advanced = 2123, MicMute = 2124, SpeakerMute = 2125, MicSlider = 2126,
               SpeakerSlider = 2127, PrivateMicManager = 2129;
// The mic menu's items.
constexpr UINT LeaveMic = 2130, CancelQueue = 2131, TakePublicMic = 2319, TakeVipPrivateMic = 2320,
               TakeConsentPrivateMic = 2321;
} // namespace MicBarId

// Mic positions: 0 none, 1 to 3 public seats, 4 to 13 private seats, above
// 13 queue places.
constexpr LONG kFirstQueuePlace = 14;
inline bool IsQueuePlace(LONG position) { return position >= kFirstQueuePlace; }

// The invisible staff and top VIPs get no menu: they may not queue.
bool MicMenuRefused(DWORD ownRole);
// The menu's items in order; a queued viewer cancels instead of queueing.
std::vector<UINT> MicMenuItems(LONG ownMicPosition);
const char16_t* MicMenuText(UINT id);

// Viewers who take a free public seat at once instead of queueing.
bool TakesPublicSeatDirectly(DWORD ownRole);
// The seat "上公麦" asks for: 1 to 3, or 0 to join the queue. seatUsers[i]
// is the user on seat i + 1 (0 free).
int ChoosePublicSeat(DWORD ownRole, int roomKind, const LONG (&seatUsers)[3], bool autoOnMic);

// What "下麦" leaves.
enum class LeaveMicTarget { PublicSeat, PrivateSeat, Queue };
// micFlags: 0x4 while the viewer holds a private seat.
LeaveMicTarget ChooseLeaveMic(LONG viewerId, int roomKind, const LONG (&seatUsers)[3], DWORD micFlags);

// Everything the menu's enabling rules read when the menu opens.
struct MicMenuContext {
    bool hasRoom = true;
    bool newBar = false;     // the big-screen rooms' bar
    int roomKind = 0;
    int privateMicOpen = 0;  // a host is in a big-screen room
    DWORD loggedInRole = 0;  // the account's role word
    DWORD ownRole = 0;       // the viewer's role word in the room
    DWORD ownBadgeWord = 0;  // the event bits of the viewer's room record
    LONG ownMicPosition = 0;
    DWORD micFlags = 0;      // 0x2 on a public seat, 0x4 on a private one
    size_t vipSeats = 0;     // private seats taken in the VIP-only list
    size_t consentSeats = 0; // and in the list with consent
};
enum class MenuItemState { Unchanged, Enabled, Disabled };
MenuItemState MicMenuItemState(UINT id, const MicMenuContext& context);
