// A shown top-level window that records the commands its controls send.
#pragma once

#include "cwnd.h"
#include "skin_manager.h"

#include <vector>

class TestParent : public CWnd {
public:
    explicit TestParent(CRect rect = CRect(20, 20, 320, 220))
    {
        if (!g_SkinManager.NormalFont.m_hObject)
            g_SkinManager.CreateFonts(); // the fonts controls measure and draw with
        CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
    std::vector<WPARAM> commands; // MAKEWPARAM(id, code)
    std::vector<UINT> messages;   // anything else the test posts itself

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (CWnd::OnCommand(wParam, lParam))
            return TRUE;
        commands.push_back(wParam);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_APP)
            messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
