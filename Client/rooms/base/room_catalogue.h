// The room's prop catalogue: the catalogue file of the room's partner, the
// catalogue the room server sends when its version is newer (categories,
// then chunks), which becomes current here or in the gift bar, the pictures
// it lacks fetched while the other clients wait, and the version stored
// once the pictures are in.
#pragma once

#include "room_catalogue_update.h"

struct PropInfo;
struct RoomPropCatalogue;
class CPlayerDlg;

class CRoomCatalogue {
public:
    explicit CRoomCatalogue(CPlayerDlg& room) : m_room(room) {}

    // The catalogue file into the room's catalogue, or into the gift bar's
    // while it keeps its own.
    void Load();
    // Load, and the gift pages follow.
    void Reload();
    // 1 and a copy of the current catalogue's first entry with the id, else 0.
    int GetPropInfo(LONG propId, PropInfo& out) const;
    // The version stored for the room under its key.
    void ReadStoredVersion(const CString& key);

    // The room server's notices: its version, the categories, a chunk.
    void OnVersion(const BYTE* payload, size_t size);
    void OnCategoryList(const BYTE* payload, size_t size);
    // The last chunk completes the catalogue.
    void OnChunk(const BYTE* payload, size_t size);
    // The catalogue became current; the pictures it lacks are fetched, or
    // with none the catalogue is stored.
    void Complete();
    // The catalogue that came becomes the current one (the pictures it
    // lacks are noted); nothing unless both parts came.
    void SwapIn();
    // The pictures the last catalogue lacked.
    const std::vector<GiftImageJob>& ImageJobs() const { return m_update.imageJobs; }
    // The pictures are in: committed, shown, and the version stored.
    void OnPicturesDone();
    // The fetch stops and the other clients may fetch.
    void ReleasePictures();
    bool FetchingPictures() const { return m_update.HoldsMutex(); }
    // The gift pages show the pictures a catalogue update fetched.
    void ReloadCategoryPages();

private:
    // Into the gift bar's own catalogue, which re-points its pages; false
    // without a bar that keeps one.
    bool SwapIntoGiftBar(RoomPropCatalogue& incoming);
    void Store();

    CPlayerDlg& m_room;
    CRoomCatalogueUpdate m_update;
};
