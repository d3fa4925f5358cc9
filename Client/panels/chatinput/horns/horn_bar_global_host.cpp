/*
 * Answers the horn bars' questions from the global data and the skin, and combines them with the
 * owning room where a rule depends on both. The room pointer may be null, and the methods here
 * that use it test it first.
 */
#include "horn_bar_global_host.h"

#include "global_data.h"
#include "paths.h"
#include "skin_manager.h"

#include <ctime>

CString CHornBarGlobalHost::AppPath() const { return GetAppPath(); }

COLORREF CHornBarGlobalHost::PanelColor() const { return g_SkinManager.PanelColor; }

CString CHornBarGlobalHost::FacePath(const CString& code) const { return g_GlobalData.GetFacePath(code); }

bool CHornBarGlobalHost::NoGame() const { return g_GlobalData.NoGame != 0; }

bool CHornBarGlobalHost::HornSoundOn() const
{
    return g_GlobalData.IsHornSoundOn() != 0 && !(m_room && m_room->IsHornRoomSoundOff());
}

std::vector<CString> CHornBarGlobalHost::OutsideLinks() const
{
    return {g_GlobalData.HornLink, g_GlobalData.HornLink2};
}

CString CHornBarGlobalHost::CommunityName() const
{
    const int own = g_GlobalData.GetPartnerId();
    // Both limits apply, so a count larger than the array cannot lead past its end.
    for (int i = 0; i < g_GlobalData.PartnerSiteCount && i < CMainSettings::kMaxPartnerSites; ++i) {
        const PartnerSite& site = g_GlobalData.PartnerSites[i];
        if (site.id == own) {
            // Takes the whole fixed array, then cuts at the first zero through c_str(), so a name
            // that fills the array needs no terminator.
            const CString name(site.name, static_cast<int>(std::size(site.name)));
            return CString(name.str().c_str());
        }
    }
    return u"本社区";
}

CString CHornBarGlobalHost::SiegeTimeText(long long seconds) const
{
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm local = {};
    if (!localtime_r(&at, &local))
        return {};
    return FormatText(u"(%02d.%02d %02d:%02d)", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

bool CHornBarGlobalHost::IsCurrentUserId(DWORD userId) const { return g_GlobalData.IsCurrentUserId(userId) != 0; }

bool CHornBarGlobalHost::IsRvRoom() const
{
    if (!m_room || g_GlobalData.PartnerSiteCount < 2)
        return false;
    // An id of 0 is refused because 0 stands for the client's own partner.
    const LONG rv = g_GlobalData.PartnerSites[1].id;
    return rv != 0 && m_room->GetHornRoomPartner() == rv;
}
