/*
 * Reads the two event files into memory and answers lookups by id or logo number. Load fills the
 * user table first, then the logos, and last the partner events in the global data. The id lookups
 * scan in file order, so the first of two equal ids wins. They return pointers into the lists,
 * which a new Load makes stale.
 */
#include "event_tables.h"

#include "animated_gif.h"
#include "global_data.h"
#include "paths.h"

namespace {

// Opened for appending and closed: created empty when missing.
std::string ReadOrCreate(const CString& path)
{
    std::string bytes;
    if (!ReadFileBytes(NativePath(path), bytes))
        WriteFileAtomic(NativePath(path), "");
    return bytes;
}

void LoadPartnerEvents()
{
    const CString file = GetAppPath() + u"EventUserRv.xml";
    if (!FileExists(file)) {
        // The early return leaves g_GlobalData.Events as it was.
        WriteFileAtomic(NativePath(file), "");
        return;
    }
    std::string xml;
    ReadFileBytes(NativePath(file), xml);
    g_GlobalData.Events = ParseEventList(xml);
}

} // namespace

CEventTables::CEventTables() = default;

CEventTables::~CEventTables() = default;

void CEventTables::Load()
{
    m_eventUsers = ParseEventUsers(ReadOrCreate(GetAppPath() + u"EventUser.xml"));
    m_eventLogos.clear();
    for (const EventUserRecord& user : m_eventUsers) {
        if (!user.HAVELOGO)
            continue;
        auto logo = std::make_unique<CAnimatedGif>();
        logo->LoadFromFile(GetAppPath() + user.LOGOURL);
        m_eventLogos.push_back(std::move(logo));
    }
    LoadPartnerEvents();
}

const EventUserRecord* CEventTables::FindEventUser(LONG id) const
{
    for (const EventUserRecord& user : m_eventUsers)
        if (user.ID == id)
            return &user;
    return nullptr;
}

const EventRecord* CEventTables::FindEventInfo(LONG id) const
{
    for (const EventRecord& event : g_GlobalData.Events)
        if (event.ID == id)
            return &event;
    return nullptr;
}

CAnimatedGif* CEventTables::GetEventLogo(int n) const
{
    // n counts logos, not users: when only the first and third users have one, n = 2 gives the
    // third user's.
    return n >= 1 && static_cast<size_t>(n) <= m_eventLogos.size() ? m_eventLogos[n - 1].get() : nullptr;
}
