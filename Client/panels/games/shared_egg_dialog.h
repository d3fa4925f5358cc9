// The one golden-egg Flash dialog of the program: every launcher closes the
// one that is open before it opens another.
#pragma once

class CDialogFlashShow;

CDialogFlashShow* GetSharedEggDialog();
void SetSharedEggDialog(CDialogFlashShow* dialog);
// Destroys and deletes the open one, if any.
void CloseSharedEggDialog();
