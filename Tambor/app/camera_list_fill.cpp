/*
 * Lists the cameras reported by the Glimmet library in a combo box and starts a preview in a given
 * window. The preview needs the object that filling the list creates, or one made earlier.
 */
#include "camera_list_fill.h"

#include "message_box.h"
#include "textconv.h"
#include "window_handles.h"

int FillCameraList(GlimmetApi& api, CComboBox& list, int cameraIndex,
                   const std::function<bool(const CString& name)>& accept)
{
    // On failure the list keeps its old content, and -1 tells this apart from 0 cameras.
    if (!api.CreateObject())
        return -1;
    const int count = api.GM_GetDeviceCount(api.object);
    list.ResetContent();
    for (int index = 0; index < count; ++index) {
        char name[100] = {};
        if (!api.GM_GetDeviceName(api.object, index, name, sizeof name))
            continue;
        name[sizeof name - 1] = '\0';
        const CString text(Utf8ToWide(name));
        if (accept && !accept(text))
            continue;
        const int at = list.AddString(text);
        // Skipped cameras shift the rows: if device 1 of 0 to 2 is refused, rows 0 and 1 carry 0
        // and 2.
        list.SetItemData(at, static_cast<DWORD_PTR>(index));
    }
    if (count > 0)
        list.SetCurSel(cameraIndex >= 0 && cameraIndex < list.GetCount() ? cameraIndex : -1);
    return count;
}

bool StartCameraPreview(GlimmetApi& api, CWnd& preview, int cameraIndex)
{
    if (!api.loaded || !api.object)
        return false;
    return api.GM_Init(api.object, static_cast<int32_t>(WindowHandleNumber(preview.m_hWnd)), cameraIndex, 320, 240,
                       176, 144) != 0;
}

void ShowCameraMessage(CWnd* owner, LPCWSTR text)
{
    MessageBoxW(owner ? owner->m_hWnd : nullptr, text, u"Tambor", MB_OK);
}
