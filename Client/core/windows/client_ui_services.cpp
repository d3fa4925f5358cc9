/*
 * Connects the client core to the skin manager, the screen, the main window and the language
 * table. The adapter forwards each query when it is asked, so later theme changes show through
 * without installing it again.
 */
#include "client_ui_services.h"

#include "dialog_base.h"
#include "language_table.h"
#include "skin_manager.h"
#include "ui_services.h"
#include "ui_texts.h"
#include "winuser.h"
#include "cwinapp.h"

namespace {

class SkinUiServices : public IUiServices {
public:
    void SetDefaultTheme() override { g_SkinManager.SetDefaultTheme(); }
    void SetThemeColor(COLORREF color) override { g_SkinManager.SetThemeColor(color); }
    COLORREF GetThemeColor() override { return g_SkinManager.ThemeColor; }
    COLORREF GetLineColor() override { return g_SkinManager.LineColor; }
    SIZE GetScreenSize() override { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }
    bool HasSkinnedMainWindow() override
    {
        // A main window that isn't a CDialogBase, or has no handle, counts as not up, and OpenUrl
        // then leaves addresses unsigned.
        CWnd* main = AfxGetMainWnd();
        return main && main->GetSafeHwnd() && dynamic_cast<CDialogBase*>(main) != nullptr;
    }
};

CString LookUpText(const char16_t* section, const char16_t* key) { return g_LanguageTable.GetString(section, key); }

} // namespace

void InstallClientUiServices()
{
    // Static, because SetUiServices is given its address and the object must outlive this call.
    static SkinUiServices services;
    SetUiServices(&services);
    SetUiTextLookup(&LookUpText);
}
