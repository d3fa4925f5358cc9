// A shown top-level window that records the commands and messages its
// controls send, with the skin fonts the controls measure and draw with.
#pragma once

#include "recording_wnd.h"
#include "skin_manager.h"

class TestParent : public uitest::RecordingWnd {
public:
    explicit TestParent(CRect rect = CRect(20, 20, 320, 220)) : RecordingWnd((LoadFonts(), rect)) {}

private:
    static void LoadFonts()
    {
        if (!g_SkinManager.NormalFont.m_hObject)
            g_SkinManager.CreateFonts();
    }
};
