/*
 * Converts an open mixer's UTF-8 name to a CString; on failure name keeps its old value.
 */
#include "mixer_name.h"

#include "textconv.h"

bool GetMixerName(IMixerDevice* mixer, CString& name)
{
    std::string utf8;
    if (!mixer || !mixer->GetName(utf8))
        return false;
    name = CString(Utf8ToWide(utf8));
    return true;
}
