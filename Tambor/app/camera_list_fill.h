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

// The library's picture adjustment, when it has a camera object.
void AdjustCamera(GlimmetApi& api);
// Switches the library to the list's chosen camera and tells the notify
// window; says so in a message box when there is none or it fails.
void ChangeToChosenCamera(GlimmetApi& api, CComboBox& list, CWnd* owner, DWORD notifyWindow);
// Starts the preview in the owner's preview static; says so when it fails.
void StartPreviewIn(GlimmetApi& api, CWnd* owner, int previewId, int cameraIndex);

// The camera's message box: the program's title and an OK button.
void ShowCameraMessage(CWnd* owner, LPCWSTR text);
