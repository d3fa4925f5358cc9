// The bars every room window makes, places and reskins alike: the horn bar
// under its title, the user bar, a child moved to its place, and the skin
// reloaded on whichever children have a window.
#pragma once

#include "cwnd.h"
#include "wintypes.h"

class CWndHornMsgBar;
class CWndUserBar;
class IHornBarRoom;
class IUserBarRoom;
class IUserEventLookup;

// The horn bar with its id, the panel colour and skin and its title; the
// bar itself, made or not (the room owns it either way).
CWndHornMsgBar* MakeHornBar(CWndHornMsgBar* bar, IHornBarRoom* room, CWnd* parent, UINT id);
// The panel colour and background from the skin again, then its own skin.
void ReskinHornBar(CWndHornMsgBar* bar);
// The user bar, shown or hidden once made; the bar itself either way.
CWndUserBar* MakeUserBar(CWndUserBar* bar, CWnd* parent, UINT id, IUserBarRoom* link, const IUserEventLookup* events,
                         bool shown);

// A child that was made and has its window.
inline bool HasWindow(const CWnd* child) { return child && child->GetSafeHwnd(); }
// A child with a window moved to its rectangle; others are skipped.
void PlaceChild(CWnd* child, const RECT& place);

// ReloadSkin on each child that has a window; null ones are skipped.
template <class... Bars> void ReloadSkins(Bars*... bars)
{
    ((bars && bars->GetSafeHwnd() ? bars->ReloadSkin() : void()), ...);
}
