/*
 * Answers the chat lines' questions from the global data object, which both classes hold by
 * reference, so it must outlive them. Nothing is cached: a changed list or switch shows at the
 * next call. Lookups hand their text back through a parameter and report by their result whether
 * it was set.
 */
#include "chat_global_bindings.h"

#include "global_data.h"
#include "paths.h"
#include "text_utils.h"

#include <algorithm>

DWORD CChatGlobalLists::StarListValue(int position, int kind) const
{
    return static_cast<DWORD>(m_data.GetStarListValue(position, kind));
}

bool CChatGlobalLists::FindPackage(DWORD packageId, CString& picture) const
{
    for (const PackageRecord& package : m_data.Packages)
        if (static_cast<DWORD>(package.packageId) == packageId) {
            picture = FieldText(package.picture);
            return true;
        }
    return false;
}

bool CChatGlobalLists::ServerName(int number, CString& name) const
{
    // The clamp keeps the loop within the site limit whatever the count says; a negative count
    // gives no pass.
    const int count = std::clamp(m_data.PartnerSiteCount, 0, CMainSettings::kMaxPartnerSites);
    for (int i = 0; i < count; ++i)
        if (m_data.PartnerSites[i].id == number) {
            name = FieldText(m_data.PartnerSites[i].name);
            return true;
        }
    return false;
}

// The leading :: picks the global function; without it the method would call itself without end.
bool CChatGlobalLists::FileExists(const CString& path) const { return ::FileExists(path); }

bool CChatGlobalOptions::ShowDepartures() const { return m_data.VipInOutMsg2 != 0; }
bool CChatGlobalOptions::NoGame() const { return m_data.NoGame != 0; }

bool CChatGlobalOptions::HornSoundOn() const
{
    // The room's switch is read through the pointer at each call, so the pointer must stay valid
    // until SetRoomHornSoundOff replaces it.
    return m_data.IsHornSoundOn() && !(m_roomHornSoundOff && *m_roomHornSoundOff != 0);
}

bool CChatGlobalOptions::BlockPropMessages() const { return m_data.BlockPropMessages != 0; }

int CChatGlobalOptions::RvPartnerCode() const
{
    return m_data.PartnerSiteCount > 1 ? static_cast<int>(m_data.PartnerSites[1].id) : 0;
}

int CChatGlobalOptions::DefaultPartnerId() const { return m_data.GetPartnerId(); }
CString CChatGlobalOptions::CarUseUrl() const { return FieldText(m_data.CARUSEURL); }
CString CChatGlobalOptions::CarImageUrl() const { return FieldText(m_data.CARIMAGEURL); }
CString CChatGlobalOptions::FlashCabinetUrl() const { return m_data.FLASHCABURL; }
CString CChatGlobalOptions::FlashPluginPage() const { return m_data.FLASHPAGEURL; }
