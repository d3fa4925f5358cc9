// The settings program's default skin: its frame and caption buttons, the
// component strips with the skin file that names them, an empty camera
// block list, and its numbered pictures and icon.
#pragma once

#include <QString>

// programDir: the program folder (the settings program's skin folder too).
// False when a file could not be written.
bool PaintTamborSkin(const QString& programDir);
