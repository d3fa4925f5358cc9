#include "tray_functions.h"

#include "main_tray_host.h"
#include "tray_tip_wnd.h"

namespace {
CTrayTipWnd* MainTrayTip()
{
    IMainTrayHost* host = GetMainTrayHost();
    return host ? host->GetTrayTip() : nullptr;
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
