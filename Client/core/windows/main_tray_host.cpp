/*
 * Casts the main window to the tray host at run time, so a main window of another class gives
 * null.
 */
#include "main_tray_host.h"

#include "cwinapp.h"

IMainTrayHost* GetMainTrayHost()
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !IsWindow(main->m_hWnd))
        return nullptr;
    return dynamic_cast<IMainTrayHost*>(main);
}
