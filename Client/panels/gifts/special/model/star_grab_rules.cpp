/*
 * Holds the star-grab rules: the byte record of the host's selection, the layout arithmetic, and
 * the checks before a gift goes to the host. SetStageRecord writes state.selection, which
 * RestoreStarGrabSelection can set back to the confirmed one. The result of SendStarGift concerns
 * the count box, not success: an unknown prop or an absent host also gives true.
 */
#include "star_grab_rules.h"

#include "format_text.h"
#include "user_rights.h"

#include <cstring>

namespace {

// Plain division truncates toward zero, giving -3 for -7; this gives -4, so odd negative gaps
// round the same way as positive ones.
LONG FloorHalf(LONG v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

void Put32(std::vector<BYTE>& out, LONG v)
{
    BYTE b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

} // namespace

std::vector<BYTE> SetStageRecord(const StarGrabState& state)
{
    std::vector<BYTE> out;
    Put32(out, state.hostId);
    Put32(out, state.roomId);
    // The count must precede the ids, as it tells how many follow; three ids make 24 bytes in all.
    Put32(out, static_cast<LONG>(state.selection.size()));
    for (LONG id : state.selection)
        Put32(out, id);
    return out;
}

void RestoreStarGrabSelection(StarGrabState& state) { state.selection = state.confirmed; }

// Rounds up: 7 props give 12 / 6 = 2 rows, and an empty list still gets one. Two rows make a
// height of 204.
int SetStageRows(int propCount) { return propCount <= 6 ? 1 : (propCount + 5) / 6; }

int SetStageHeight(int rows) { return rows * 65 + 74; }

POINT StarStagePlacement(const RECT& anchor, int width, int height)
{
    // An offset within the anchor, so left and top are not added back. A dialog 400 wide in an
    // anchor from 100 to 401 gets x = -50.
    return {FloorHalf(anchor.right - width - anchor.left), FloorHalf(anchor.bottom - height - anchor.top)};
}

int StarCellAt(POINT p, int rows, int cells)
{
    for (int row = 0; row < rows; ++row) {
        // Cells repeat every 64 by 65 pixels but take hits on 62 by 63, so the gaps between them
        // give -1. Point (70, 70) falls in row 1, column 1, index 6, which counts only if there
        // are at least 7 cells.
        const int top = 3 + 65 * row;
        if (p.y < top || p.y >= top + 63)
            continue;
        for (int col = 0; col < 5; ++col) {
            const int left = 3 + 64 * col;
            if (p.x >= left && p.x < left + 62) {
                const int index = row * 5 + col;
                return index < cells ? index : -1;
            }
        }
    }
    return -1;
}

CString StarCellTip(const CString& name, LONG price, LONG oldPrice, bool lucky)
{
    CString tip = price == oldPrice ? CString(FormatText(u"%s (价格: %d币)", name.GetString(), price))
                                    : CString(FormatText(u"%s (价格: %d币,原价: %d币)", name.GetString(), price, oldPrice));
    if (lucky)
        tip += u"，送出就有机会获得500倍返奖；";
    return tip;
}

bool SendStarGift(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer, const StarGrabState& state, LONG propId,
                  const CString& countText)
{
    if (propId == 0)
        return true;
    if (CUserRights::IsGuestId(static_cast<DWORD>(viewer.userId))) {
        room.ShowSystemMessage(u"该功能只对注册用户开放，请登录或注册", 10);
        return false;
    }
    const LONG count = LeadingNumber(countText);
    if (countText.IsEmpty() || count <= 0) {
        room.ShowSystemText(u"您选择赠送道具的数目不对，请重新选择数目!");
        return false;
    }
    PropInfo prop{};
    if (!room.GetPropInfo(propId, prop))
        return true;
    if (GiftValueTooHigh(prop.PRICEDOT, count)) {
        room.ShowSystemText(u"道具总价值超标");
        return false;
    }
    CString hostName;
    // Serves as a presence test; PackedGiftNames reads the name again for the request.
    if (!room.GetUserName(state.hostId, hostName)) {
        room.ShowSystemText(u"您要赠送道具的用户已经退出房间了!");
        return true;
    }
    GiftRequestFields f;
    f.senderId = viewer.userId;
    f.receiverId = state.hostId;
    f.propId = propId;
    f.count = count;
    f.money = viewer.money;
    f.value = room.SentValue(propId, state.hostId);
    f.names = PackedGiftNames(room, viewer.userId, state.hostId, propId);
    room.SendGift(BuildGiftRequest(f), 0);
    return true;
}
