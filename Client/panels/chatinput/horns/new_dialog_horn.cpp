/*
 * Sends a horn paid from the package as a JSON request and leaves other horns to CDialogHorn.
 */
#include "new_dialog_horn.h"

#include "global_data.h"
#include "horn_requests.h"
#include "horn_rules.h"

IMPLEMENT_DYNAMIC(CNewDialogHorn, CDialogHorn)

BOOL CNewDialogHorn::OnInitDialog()
{
    InitDialog(true);
    return TRUE;
}

void CNewDialogHorn::DispatchHorn(const CString& text, int kind)
{
    // The package mode must match the kind: a small horn in mode 2 still takes the base class's
    // way.
    const bool smallPackage = kind == kHornSmall && m_nPackageMode == 1;
    const bool flyPackage = kind == kHornFlyScreen && m_nPackageMode == 2;
    if (!smallPackage && !flyPackage) {
        CDialogHorn::DispatchHorn(text, kind);
        return;
    }
    HornJsonFields f;
    f.userId = g_GlobalData.CurrentUser.userId;
    f.partnerId = g_GlobalData.GetPartnerId();
    f.roomId = m_room.RoomId();
    f.color = m_crHornText;
    f.nick = OwnNick();
    f.content = text;
    // The first test left just two cases, so what is not a small horn here is a fly-screen horn.
    if (smallPackage)
        m_room.SendPackageHornRequest(f.roomId, SmallHornJson(f));
    else
        m_room.SendPackageFlyScreenRequest(f.roomId, FlyScreenHornJson(f));
}

bool CNewDialogHorn::AwaitsReply(int kind) const { return kind == kHornBig; }
