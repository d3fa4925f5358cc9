#include "tray_functions.h"

#include "main_tray_host.h"
#include "tray_tip_wnd.h"

namespace {
// Made with the first tip: nobody sees it before, and the start is shorter.
CTrayTipWnd* MainTrayTip()
{
    IMainTrayHost* host = GetMainTrayHost();
    CTrayTipWnd* tip = host ? host->GetTrayTip() : nullptr;
    if (tip && !tip->GetSafeHwnd() && !tip->Create())
        return nullptr;
    return tip;
}
} // namespace

void ShowTrayBalloon(const CString& text, int type, UINT commandId)
{
    CTrayTipWnd* tip = MainTrayTip();
    if (tip && type == 3)
        tip->ShowTip(text, commandId);
}

void ShowTrayText(const CString& text, int x, int y)
{
    CTrayTipWnd* tip = MainTrayTip();
    if (!tip)
        return;
    if (text.IsEmpty())
        tip->HideTip();
    else
        tip->ShowPlainTip(text, x, y);
}
