// Whether the partner product's virtual camera is installed: its settings
// key "Software\FerrowVirtualCamera" exists for the user or the machine.
// Keys are folders: the user's under $XDG_CONFIG_HOME (~/.config when
// unset), the machine's under /etc/xdg.
#pragma once

#include <functional>

bool IsVirtualCameraInstalled();

// Tests answer instead of the file system; an empty function restores it.
void SetVirtualCameraProbe(std::function<bool()> probe);
