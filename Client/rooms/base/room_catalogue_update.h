// A prop catalogue update of the room: the version the room server last
// announced, the chunks of the new catalogue as they come, the pictures it
// lacks and their download, and the mutex that keeps the other clients from
// fetching the same pictures meanwhile.
#pragma once

#include "catalogue_chunks.h"
#include "resource_downloaders.h"

#include <vector>

class CRoomCatalogueUpdate {
public:
    CRoomCatalogueUpdate();
    ~CRoomCatalogueUpdate();

    // Stored with the catalogue once it is complete, then 0.
    LONG version = 0;
    CatalogueChunks chunks;
    // The pictures the last catalogue lacked.
    std::vector<GiftImageJob> imageJobs;
    CGiftImageDownloader images;

    // "lanmoor", held while the pictures come.
    void HoldMutex();
    bool HoldsMutex() const { return m_mutex != nullptr; }
    void ReleaseMutex();

private:
    HANDLE m_mutex = nullptr;
};
