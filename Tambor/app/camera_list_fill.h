// Filling a camera list from the camera library, shared by the wizard's
// video page and the camera dialog.
#pragma once

#include "ccombobox.h"
#include "glimmet_api.h"

#include <functional>

// Makes a new camera object and lists the cameras the filter accepts, each
// with its device index as item data; then selects the list position of the
// command line's camera (nothing when out of range). The device count, or
// -1 without an object.
int FillCameraList(GlimmetApi& api, CComboBox& list, int cameraIndex,
                   const std::function<bool(const CString& name)>& accept = nullptr);

// Starts the preview of the command line's camera in the static; false
// (the caller says so) when the library, the object or the camera fails.
bool StartCameraPreview(GlimmetApi& api, CWnd& preview, int cameraIndex);

// The camera's message box: the program's title and an OK button.
void ShowCameraMessage(CWnd* owner, LPCWSTR text);
