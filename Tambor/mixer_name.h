// The product name of an open mixer, as the settings program shows it.
#pragma once

#include "cstring.h"
#include "mixer_devices.h"

bool GetMixerName(IMixerDevice* mixer, CString& name);
