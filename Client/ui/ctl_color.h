// Control colours from the skin for WM_CTLCOLOR: each function keeps its
// brushes and makes a brush again when its skin colour has changed.
#pragma once

#include "cwnd.h"

HBRUSH PopupCtlColorBrush(CDC* dc, CWnd* window, UINT ctlColor);
HBRUSH SettingsCtlColorBrush(CDC* dc, CWnd* window, UINT ctlColor);
HBRUSH StaticCtlColorBrush(CDC* dc, CWnd* window, UINT ctlColor);
