/*
 * Loads a component skin's picture from its file and works out the size of one row; width and
 * rowHeight are written only on success.
 */
#include "component_strip.h"

namespace vellum {

BOOL LoadComponentStrip(const SkinComponentConf& conf, CBitmap& picture, int& width, int& rowHeight)
{
    picture.DeleteObject();
    if (conf.IsEmpty())
        return FALSE;
    HBITMAP strip = static_cast<HBITMAP>(LoadImageW(nullptr, conf.picture, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!strip)
        return FALSE;
    picture.Attach(strip);
    BITMAP bm{};
    picture.GetBitmap(&bm);
    width = bm.bmWidth;
    // A strip 104 pixels high with 8 rows gives 13.
    rowHeight = bm.bmHeight / conf.rows;
    return TRUE;
}

} // namespace vellum
