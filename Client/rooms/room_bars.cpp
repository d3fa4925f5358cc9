/*
 * Creates, skins, moves and reskins the child bars of a room window. Both makers return the
 * pointer they were given even when Create fails, so a caller learns of a failure only from the
 * missing window handle, which PlaceChild and ReskinHornBar test before they act.
 */
#include "room_bars.h"

#include "skin_manager.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_user_bar.h"

namespace {
void SkinHornBar(CWndHornMsgBar& bar)
{
    bar.SetColor(g_SkinManager.PanelColor);
    bar.SetBackground(g_SkinManager.Bitmap(SkinImage::HornBarBk), 3, 0);
}
} // namespace

CWndHornMsgBar* MakeHornBar(CWndHornMsgBar* bar, IHornBarRoom* room, CWnd* parent, UINT id)
{
    bar->SetRoom(room);
    if (!bar->Create(parent))
        return bar;
    bar->SetDlgCtrlID(id);
    SkinHornBar(*bar);
    bar->SetTitle(u"小喇叭: ");
    return bar;
}

void PlaceChild(CWnd* child, const RECT& r)
{
    // MoveWindow wants a width and a height, so edges at 10 and 110 are passed as 100.
    if (child && child->GetSafeHwnd())
        child->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void ReskinHornBar(CWndHornMsgBar* bar)
{
    if (!bar || !bar->GetSafeHwnd())
        return;
    SkinHornBar(*bar);
    bar->ReloadSkin();
}

CWndUserBar* MakeUserBar(CWndUserBar* bar, CWnd* parent, UINT id, IUserBarRoom* link, const IUserEventLookup* events,
                         bool shown)
{
    if (bar->Create(parent, id, link, events))
        bar->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    return bar;
}
