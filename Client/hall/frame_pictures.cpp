/*
 * Loads all the pictures on the first request for any of them. One that came back null keeps its
 * slot, so the indices still fit, and it is not tried again until Free empties the list.
 */
#include "frame_pictures.h"

#include "skin_manager.h"

namespace {

// In the order of the indices in the header.
constexpr const char16_t* kFramePictures[] = {u"main_huawen1.bmp", u"main_huawen2.bmp", u"netrate.bmp"};

} // namespace

HBITMAP CFramePictures::At(size_t i) const
{
    if (m_frame.empty())
        for (const char16_t* name : kFramePictures)
            m_frame.push_back(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + name, kSkinKey));
    return i < m_frame.size() ? m_frame[i] : nullptr;
}

void CFramePictures::Free()
{
    for (HBITMAP bitmap : m_frame)
        if (bitmap)
            DeleteObject(bitmap);
    m_frame.clear();
}
