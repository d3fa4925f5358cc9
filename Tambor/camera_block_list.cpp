/*
 * Converts the camera's name once, then walks the blocks and stops at the first whose text it
 * contains.
 */
#include "camera_block_list.h"

#include "textconv.h"

bool IsCameraAccepted(CXmlReader& blockList, const CString& cameraName)
{
    const std::string name = WideToUtf8(cameraName.str());
    blockList.SelectNodes("block");
    while (blockList.NextNode()) {
        if (name.find(blockList.GetChildText("name")) != std::string::npos)
            return false;
    }
    return true;
}
