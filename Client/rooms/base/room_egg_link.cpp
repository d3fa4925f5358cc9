/*
 * Connects the golden egg to the room: its chat leaves through the connection, while prizes come
 * back as gift lines, horn records or system text. Prop names are read from the shared catalogue
 * first and from the stage props after that.
 */
#include "room_egg_link.h"

#include "gift_catalogue.h"
#include "gift_notice_record.h"
#include "global_data.h"
#include "player_dlg.h"
#include "room_prop_state.h"

#include <mutex>

LONG CRoomEggLink::EggRoomId() const { return m_room.GetConnection().GetRoomId(); }

bool CRoomEggLink::SendEggChat(const BYTE* record, LONG length)
{
    return m_room.GetConnection().SendChat(record, length, 0, 0) != 0;
}

void CRoomEggLink::ShowEggGift(const EggGiftBlock& block)
{
    GiftNotice notice;
    if (ReadGiftNotice(block.data(), block.size(), notice))
        m_room.Gifts().ShowGift(notice, 0);
}

bool CRoomEggLink::GetEggPropName(LONG propId, CString& name) const
{
    {
        // Held while the shared catalogue is walked and the name copied; the inner block frees it
        // before the fallback lookup.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        for (const PropInfo& prop : CurrentProps())
            if (prop.ID == propId) {
                name = CString(prop.Name);
                return true;
            }
    }
    // Reached only for an id the catalogue lacks; an empty name counts as not found.
    name = g_GlobalData.GetStagePropName(propId);
    return !name.IsEmpty();
}

void CRoomEggLink::AddEggHornRecord(const std::vector<BYTE>& record) { m_room.AddHornBarRecord(record.data(), 3); }
void CRoomEggLink::RefreshEggBalance() { m_room.Gifts().RefreshBalance(); }
void CRoomEggLink::ShowEggSystemText(const CString& text) { m_room.ShowSystemText(text); }

void CRoomEggLink::ShowEggPrizeNotice(LONG propId, LONG)
{
    if (propId != 0)
        m_room.ShowSystemText(u"您砸金蛋获得的道具已经放到包裹中，请登录手机端使用");
}
