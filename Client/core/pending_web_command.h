// The one web command waiting to be carried out: the last one a page or
// another program sent, until the main window's first dispatch takes it.
#pragma once

#include "cstring.h"
#include "wintypes.h"

struct PendingWebCommand {
    CString text;      // empty: none pending
    DWORD code = 0;
    DWORD arrival = 0; // GetTickCount when stored

    bool IsEmpty() const { return text.IsEmpty(); }
    void Clear()
    {
        text.Empty();
        code = 0;
    }
};
