#include "frame_pictures.h"

#include "skin_manager.h"

namespace {

constexpr const char16_t* kFramePictures[] = {u"main_huawen1.bmp", u"main_huawen2.bmp", u"mainmin.bmp",
                                              u"mainmax.bmp",      u"mainstore.bmp",    u"mainclose.bmp",
                                              u"hallmenu.bmp",     u"tabctrl_item.bmp", u"netrate.bmp"};

} // namespace

void CFramePictures::Load()
{
    if (!m_frame.empty())
        return;
    for (const char16_t* name : kFramePictures)
        m_frame.push_back(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + name, kSkinKey));
    m_frame.push_back(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"AdHorn.bmp", CLR_INVALID));
}

void CFramePictures::LoadTabs()
{
    if (!m_tabs)
        m_tabs = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"tab_btns.bmp", kSkinKey);
}

void CFramePictures::Free()
{
    for (HBITMAP bitmap : m_frame)
        if (bitmap)
            DeleteObject(bitmap);
    m_frame.clear();
    if (m_tabs) {
        DeleteObject(m_tabs);
        m_tabs = nullptr;
    }
}
