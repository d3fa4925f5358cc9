/*
 * Keeps a raw pointer to the current egg dialog; closing takes it over, destroys the window and
 * deletes the object.
 */
#include "shared_egg_dialog.h"

#include "dialog_flash_show.h"

namespace {
CDialogFlashShow* g_eggDialog = nullptr;
}

CDialogFlashShow* GetSharedEggDialog() { return g_eggDialog; }

void SetSharedEggDialog(CDialogFlashShow* dialog) { g_eggDialog = dialog; }

void CloseSharedEggDialog()
{
    CDialogFlashShow* dialog = g_eggDialog;
    // Cleared first, so nested calls find none.
    g_eggDialog = nullptr;
    if (!dialog)
        return;
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}
