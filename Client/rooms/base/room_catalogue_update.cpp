/*
 * Ties the named mutex to the life of the update object: the destructor lets go of whatever
 * HoldMutex still keeps, and the image downloader's notices reach a window as posted messages.
 */
#include "room_catalogue_update.h"

#include "named_mutex.h"
#include "winuser.h"

namespace {

void PostFromImageDownload(HWND window, UINT message, WPARAM wParam) { ::PostMessageW(window, message, wParam, 0); }

} // namespace

CRoomCatalogueUpdate::CRoomCatalogueUpdate() : images(PostFromImageDownload) {}

CRoomCatalogueUpdate::~CRoomCatalogueUpdate() { ReleaseMutex(); }

void CRoomCatalogueUpdate::HoldMutex() { m_mutex = CreateMutexW(nullptr, TRUE, u"lanmoor"); }

void CRoomCatalogueUpdate::ReleaseMutex()
{
    // Makes a second release, or one with nothing held, do nothing.
    if (!m_mutex)
        return;
    ReleaseNamedMutex(m_mutex);
    CloseMutexHandle(m_mutex);
    m_mutex = nullptr;
}
