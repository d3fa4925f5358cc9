// The camera block list (NewSkinres\CameraSet.xml of the skin folder): each
// <block> under the root names, in its <name> child, a part of the camera
// names to leave out of the camera list.
#pragma once

#include "cstring.h"
#include "xml_reader.h"

// False when the camera's name contains the text of any block (exact,
// letter case counts; a block without a name text blocks every camera).
// Names are compared as UTF-8.
bool IsCameraAccepted(CXmlReader& blockList, const CString& cameraName);
