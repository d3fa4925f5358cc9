// A chat pane on a real HTML pane: the builders' appends, writes and page
// calls go to a CHtmlDisplayWnd.
#pragma once

#include "chat_pane.h"
#include "html_display_wnd.h"

class CChatHtmlPane : public IChatPane {
public:
    CChatHtmlPane(CHtmlDisplayWnd& wnd, int paneId) : m_wnd(wnd), m_id(paneId) {}

    void AppendHtml(const CString& html, int mode) override { m_wnd.AppendHtml(html.GetString(), mode); }
    void WriteHtml(const CString& html) override { m_wnd.WriteHtml(html.GetString()); }
    void CallScript(const CString& name, const CString& argument) override
    {
        m_wnd.CallScript(name.GetString(), argument.GetString());
    }
    int PaneId() const override { return m_id; }

private:
    CHtmlDisplayWnd& m_wnd;
    int m_id;
};
