/*
 * Chooses the web address for each popup kind and prepares the sign of the registration page.
 * WebPopupPageFor returns the address in parts, and Url puts them together, signing the address
 * first if the page asks for it. For registration, MakeRegisterRecord lays out a fixed record and
 * RegisterSign turns it into text, which reaches the page through values.registerSign.
 */
#include "web_popup_pages.h"

#include "global_data.h"
#include "text_scramble.h"
#include "web_links.h"

#include <algorithm>
#include <cstring>
#include <ctime>

// afterSign is appended last, so the signing does not cover it.
CString WebPopupPage::Url() const { return (signed_ ? SignUrl(address) : address) + afterSign; }

WebPopupPage WebPopupPageFor(WebPopupKind kind, const WebPopupValues& values)
{
    const CGlobalData& data = g_GlobalData;
    const CString room(FormatText(u"?roomid=%d&uid=%d", values.roomId, values.userId));
    switch (kind) {
    case WebPopupKind::Register:
        return {CString(FormatText(u"%s?parterid=%d&parterid1=%d&clientid=%d&sign=", data.MinRegisterLink.GetString(),
                                   data.InstallId, data.GetPartnerId(), static_cast<int>(data.MachineId))) +
                    values.registerSign,
                false};
    case WebPopupKind::ChangeName: return {data.ChangeNameLink + (values.mode == 1 ? u"?t=1" : u"")};
    case WebPopupKind::StoreMoney: return {data.StoreMoneyLink};
    case WebPopupKind::ChangeBean: return {data.GlodenBeanChange};
    case WebPopupKind::BlackList: return {data.ROOMBLACKLIST + room};
    case WebPopupKind::SetManager: return {data.SetMgrLink + room};
    case WebPopupKind::RoomModify:
        // The room id goes behind the signed part; without one the address still ends in
        // "&roomid=" with an empty value.
        return {data.RoomModifyLink, true,
                CString(u"&roomid=") + (values.hasRoomId ? CString(FormatText(u"%d", values.roomId)) : CString())};
    case WebPopupKind::ShowUpdate: return {data.UpdateChangeLink};
    case WebPopupKind::RoomFull: return {data.ROOMFULL};
    case WebPopupKind::IconExplain: return {data.IconExplainLink, false};
    }
    return {};
}

RegisterRecord MakeRegisterRecord(int clientId, int partnerByte, long long utcSeconds)
{
    // The record starts zeroed, which closes both texts and gives the unused bytes a fixed value,
    // so equal inputs give equal records.
    RegisterRecord record{};
    const std::string id = std::to_string(clientId);
    std::memcpy(record.data(), id.data(), std::min<size_t>(id.size(), 31));
    const std::time_t seconds = static_cast<std::time_t>(utcSeconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The text stops at the hour, so the record stays the same within one UTC hour; second 0 gives
    // "70-01-01 00".
    std::strftime(reinterpret_cast<char*>(record.data() + 64), 16, "%y-%m-%d %H", &utc);
    const uint32_t partner = static_cast<uint32_t>(partnerByte);
    for (int i = 0; i < 4; ++i)
        record[80 + i] = static_cast<BYTE>(partner >> (8 * i));
    return record;
}

CString RegisterSign(const RegisterRecord& record)
{
    // The full size is passed because zero bytes lie between the fields; a length up to the first
    // zero would cover the client id alone.
    return UnscrambleText(reinterpret_cast<const char*>(record.data()), static_cast<int>(record.size()));
}
