// What a chat line is written into: an HTML pane of the chat view or the
// chat bar. The window layer binds it to a browser pane.
#pragma once

#include "cstring.h"

// Control ids of the panes.
constexpr int kPublicPaneId = 2105;
constexpr int kPrivatePaneId = 2107;

class IChatPane {
public:
    virtual ~IChatPane() = default;
    // Mode 0 appends a chat line (phrase filter, size limit, scrolling).
    virtual void AppendHtml(const CString& html, int mode) = 0;
    // Writes the fragment unchanged.
    virtual void WriteHtml(const CString& html) = 0;
    // Calls a page script with one text argument.
    virtual void CallScript(const CString& name, const CString& argument) = 0;
    virtual int PaneId() const = 0;
};
