/*
 * Picks the dialog for a special prop by its catalogue id and runs it modally over the room
 * window. Props from the package take a separate branch, in which receiverId carries the package
 * prop's id. The spreading dialog's results are handed to the gift bar, and the mass gift gets its
 * users from the user bar. Gift records and point exchange each have a flag that OpenOnce holds
 * for as long as their dialog runs.
 */
#include "special_prop_entry.h"

#include "dialog_f_send_gift.h"
#include "dialog_prop_records.h"
#include "global_data.h"
#include "special_gift_room_window.h"
#include "special_prop_dialogs.h"
#include "stage_bar.h"
#include "wnd_user_bar.h"

namespace {

constexpr LONG kChequeProp = 2082;

// Keeps a link's dialog from opening a second time from inside its own modal loop.
class OpenOnce {
public:
    // Remembers whether the flag was clear before setting it. A nested instance finds it set, so
    // First() is false and its destructor leaves the flag to the outer one.
    explicit OpenOnce(bool& open) : m_open(open), m_first(!open) { m_open = true; }
    ~OpenOnce()
    {
        if (m_first)
            m_open = false;
    }
    OpenOnce(const OpenOnce&) = delete;
    OpenOnce& operator=(const OpenOnce&) = delete;
    bool First() const { return m_first; }

private:
    bool& m_open;
    bool m_first;
};

bool g_recordsOpen = false, g_exchangeOpen = false;

void OpenSpreading(ISpecialGiftRoomWindow& room, LONG propId)
{
    SpreadingResult result;
    // The gift itself goes when the hall answers; a cancelled dialog leaves nothing to send.
    if (!OpenSpreadingDialog(room.RoomWindow(), &room, propId, result))
        return;
    // The bar may be absent or not have a window yet; the results are then dropped.
    if (CWndStageBar* bar = room.GetGiftBar(); bar && bar->GetSafeHwnd())
        bar->SetSpreadingResults(result.message, result.targetRoomId, result.propId,
                                 static_cast<WORD>(result.receiverClass));
}

void OpenMassGift(ISpecialGiftRoomWindow& room)
{
    CWndUserBar* userBar = room.GetUserBar();
    // The user bar owns the dialog when it has a window, and the room window does otherwise.
    // Without a bar the user list is empty.
    CWnd* parent = userBar && userBar->GetSafeHwnd() ? static_cast<CWnd*>(userBar) : room.RoomWindow();
    OpenMassGiftDialog(parent, userBar ? userBar->Users() : std::vector<RoomUserRecord>{});
}

} // namespace

void OpenSpecialPropDialog(ISpecialGiftRoomWindow& room, const PropInfo& prop, LONG receiverId, bool fromPackage)
{
    if (fromPackage) {
        // Two props are opened from the package, with receiverId passed as the prop id and package
        // mode 1. Other package props open nothing here.
        if (prop.ID == kFireworksProp || prop.ID == kGodOfWealthProp)
            OpenFireworksDialog(room.RoomWindow(), &room, prop.ID, receiverId, 1);
        return;
    }
    switch (prop.ID) {
    case kChequeProp: OpenChequeDialog(room.RoomWindow(), &room, receiverId); break;
    case kSpreadingProp: OpenSpreading(room, prop.ID); break;
    case kFireworksProp:
    // Outside the package the gift id and the prop id are the same, and the mode is 0.
    case kGodOfWealthProp: OpenFireworksDialog(room.RoomWindow(), &room, prop.ID, prop.ID, 0); break;
    case kGroupPropsProp: OpenMassGift(room); break;
    case kWorldProp: OpenWorldPropDialog(room.RoomWindow(), &room, receiverId, room.GetPartnerId()); break;
    case kMessagePropId: OpenMessagePropDialog(room.RoomWindow(), &room, receiverId); break;
    default: break;
    }
}

void OpenGiftRecordsDialog(ISpecialGiftRoomWindow& room)
{
    OpenOnce once(g_recordsOpen);
    // The modal loop still dispatches messages, so a second click on the link can arrive here
    // while the first call has not returned.
    if (once.First())
        OpenPropRecordsDialog(room.RoomWindow(), room.GetGiftBar());
}

void OpenPointExchangeDialog(ISpecialGiftRoomWindow& room)
{
    OpenOnce once(g_exchangeOpen);
    if (once.First())
        OpenExchangeDialog(room.RoomWindow(), &room, static_cast<LONG>(g_GlobalData.CurrentUser.coins));
}
