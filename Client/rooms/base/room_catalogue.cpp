/*
 * Brings the room's prop catalogue up to date when the server announces another version, and loads
 * or looks up the current one. OnVersion asks for it, OnCategoryList and OnChunk collect its two
 * halves aside, and Complete swaps them in. Pictures still missing are then fetched while a named
 * mutex is held, and OnPicturesDone stores the result and lets the mutex go. The shared lists are
 * used under the global catalogue lock, but a gift bar with a catalogue of its own takes the lists
 * instead.
 */
#include "room_catalogue.h"

#include "gift_catalogue.h"
#include "global_data.h"
#include "named_mutex.h"
#include "paths.h"
#include "player_dlg.h"
#include "room_entry_values.h"
#include "room_prop_state.h"
#include "stage_bar.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The catalogue's texts end at their first zero.
std::string_view CatalogueText(const BYTE* p, size_t size)
{
    const char* text = reinterpret_cast<const char*>(p);
    return {text, static_cast<size_t>(std::find(text, text + size, '\0') - text)};
}

} // namespace

void CRoomCatalogue::Load()
{
    const LONG own = g_GlobalData.GetPartnerId();
    const CString path = GetAppPath() + PropItemFolder(m_room.m_nPartnerId, own, m_room.m_nRoomKind) +
                         CString(FormatText(u"stage%d.xml", static_cast<int>(own)));
    // Read from disk before the lock is taken, so that other readers are not held up.
    GiftCatalogue loaded = LoadGiftCatalogueFile(path);
    if (!RoomKeepsPropCatalogue()) {
        // The gift bar was made before the room's partner was known: it
        // takes the room's own file.
        RoomPropCatalogue file{std::move(loaded.categories), std::move(loaded.props)};
        SwapIntoGiftBar(file);
        return;
    }
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    CurrentPropCategories() = std::move(loaded.categories);
    CurrentProps() = std::move(loaded.props);
}

void CRoomCatalogue::Reload()
{
    Load();
    ReloadCategoryPages();
}

int CRoomCatalogue::GetPropInfo(LONG propId, PropInfo& out) const
{
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    return FindProp(CurrentProps(), propId, out) ? 1 : 0;
}

void CRoomCatalogue::ReadStoredVersion(const CString& key)
{
    // OnVersion compares the announced version with this one; a missing entry reads as 0, which
    // differs from any version it acts on.
    m_update.version = CGlobalData::GetIniInt(u"StageBar_Version.ini", u"StageUpdate", key, 0);
}

void CRoomCatalogue::OnVersion(const BYTE* p, size_t size)
{
    LONG version = 0;
    if (size >= 4)
        std::memcpy(&version, p, 4);
    if (version == 0 || version == m_update.version)
        return;
    m_room.m_connection.RequestPropCatalogue(g_GlobalData.CurrentUser.userId);
    // Noted with the request, so a repeated notice does not ask again; Store writes it later.
    m_update.version = version;
}

void CRoomCatalogue::OnCategoryList(const BYTE* p, size_t size)
{
    const auto categories = ReadPropCategories(CatalogueText(p, size));
    if (!categories) {
        // Without categories the update cannot be swapped in, so the picture download and the
        // mutex are let go.
        ReleasePictures();
        return;
    }
    IncomingPropCatalogue().categories = *categories;
}

void CRoomCatalogue::OnChunk(const BYTE* p, size_t size)
{
    const auto header = ReadCatalogueChunkHeader(p, size);
    if (!header)
        return;
    const CString folder = PropItemFolder(m_room.m_nPartnerId, g_GlobalData.GetPartnerId(), m_room.m_nRoomKind);
    auto records =
        ReadPropChunk(CatalogueText(p + kCatalogueChunkTextOffset, size - kCatalogueChunkTextOffset), folder);
    // An unreadable chunk counts as an empty one, so it does not keep the set from completing.
    if (m_update.chunks.Add(*header, records ? std::move(*records) : std::vector<PropInfo>{}))
        Complete();
}

void CRoomCatalogue::Complete()
{
    IncomingPropCatalogue().props = m_update.chunks.Take();
    SwapIn();
    if (HANDLE other = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"lanmoor")) {
        // Another client is fetching the pictures; this one stores nothing.
        CloseMutexHandle(other);
        // The new catalogue is already in use here, but neither its file nor its version is
        // stored.
        ReleasePictures();
        return;
    }
    if (m_update.imageJobs.empty()) {
        Store();
        return;
    }
    // Taken before Init, so another client's probe finds it; a failed Init gives it back through
    // ReleasePictures.
    m_update.HoldMutex();
    if (!m_update.images.Init(m_room.GetSafeHwnd(), m_room.m_nPartnerId, m_room.m_nRoomKind == 11)) {
        ReleasePictures();
        return;
    }
    m_update.images.Start(m_update.imageJobs, ResourceHostSetting(u"FtpAddrNew"));
}

void CRoomCatalogue::SwapIn()
{
    RoomPropCatalogue& incoming = IncomingPropCatalogue();
    if (incoming.categories.empty() || incoming.props.empty())
        return;
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        const LONG rv = g_GlobalData.GetSecondPartnerId();
        // Must precede the swap, while the current props are still the old ones to compare with.
        m_update.imageJobs =
            CollectMissingImages(incoming.props, CurrentProps(), rv != 0 && m_room.m_nPartnerId == rv);
    }
    if (SwapIntoGiftBar(incoming))
        return;
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    CurrentProps().swap(incoming.props);
    incoming.props.clear();
    CurrentPropCategories().swap(incoming.categories);
    incoming.categories.clear();
}

void CRoomCatalogue::OnPicturesDone()
{
    // Commit needs the downloaded pictures, so it comes before the release, and the pages are
    // reloaded after it to find them. The mutex goes last, so other clients see the work as
    // running until the catalogue is stored.
    m_update.images.Commit();
    m_update.images.Release(true);
    ReloadCategoryPages();
    Store();
    m_update.ReleaseMutex();
}

void CRoomCatalogue::ReleasePictures()
{
    m_update.images.Release(true);
    m_update.ReleaseMutex();
}

void CRoomCatalogue::ReloadCategoryPages()
{
    if (CWndStageBar* bar = m_room.m_pGiftBar; bar && bar->GetSafeHwnd())
        bar->ReloadCategoryPages();
}

bool CRoomCatalogue::SwapIntoGiftBar(RoomPropCatalogue& incoming)
{
    CWndStageBar* bar = m_room.m_pGiftBar;
    // Returning false leaves incoming untouched, and SwapIn then puts it into the shared lists.
    if (!bar || !bar->GetSafeHwnd() || RoomKeepsPropCatalogue())
        return false;
    GiftCatalogue next{std::move(incoming.categories), std::move(incoming.props)};
    // A moved-from list is valid but its content is not specified, so both are emptied for the
    // next update.
    incoming.categories.clear();
    incoming.props.clear();
    bar->SwapInCatalogue(next);
    return true;
}

// The version that came with the catalogue, under the room's key, and the
// catalogue into its file.
void CRoomCatalogue::Store()
{
    const LONG own = g_GlobalData.GetPartnerId();
    const LONG partner = m_room.m_nPartnerId;
    CGlobalData::SetIniInt(u"StageBar_Version.ini", u"StageUpdate",
                           CatalogueVersionKey(partner, own, m_room.m_nRoomKind), m_update.version);
    // Cleared only after the line above has written it.
    m_update.version = 0;
    g_GlobalData.SaveStageCatalogue(UsesOwnPartner(partner, own) ? own : partner);
}
