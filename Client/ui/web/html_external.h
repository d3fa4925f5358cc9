// window.external of an HTML pane: sixteen names that turn what chat and
// horn HTML asks for into messages for the main window (and its user panel)
// and calls of page functions, and the pane's context-menu answer.
#pragma once

#include "cstring.h"
#include "cwnd.h"
#include "winerror.h"

#include <functional>
#include <string>
#include <vector>

class CHtmlDisplayWnd;

using DISPID = long;
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr WORD DISPATCH_METHOD = 0x1, DISPATCH_PROPERTYGET = 0x2;
// The kinds of element a context menu is asked for.
constexpr DWORD CONTEXT_MENU_DEFAULT = 0, CONTEXT_MENU_IMAGE = 1, CONTEXT_MENU_CONTROL = 2,
                CONTEXT_MENU_TABLE = 3, CONTEXT_MENU_TEXTSELECT = 4, CONTEXT_MENU_ANCHOR = 5,
                CONTEXT_MENU_UNKNOWN = 6;

class CHtmlExternal {
public:
    void SetPane(CHtmlDisplayWnd* pane) { m_pPane = pane; }

    // Menus of the page: a selection or the page background ask the pane for
    // its own menu; nothing else shows one.
    HRESULT ShowContextMenu(DWORD kind);

    // Ids of the names (case-sensitive); unknown ones get DISPID_UNKNOWN and
    // the call answers DISP_E_UNKNOWNNAME.
    HRESULT GetIDsOfNames(const LPCWSTR* names, UINT count, DISPID* ids) const;
    // args in the page's order; result, when given, is set to true for a
    // property read.
    HRESULT Invoke(DISPID id, WORD flags, const std::vector<CString>& args, bool* result);
    // A call the page made: window.external.<name>(args), as a script engine
    // makes it (a method call that also asks for a value).
    void Call(const std::u16string& name, const std::vector<std::u16string>& args);

    // The main window's user panel, which Login and Register talk to; the
    // main window installs it.
    static std::function<CWnd*()> s_findUserPanel;

private:
    void Run(DISPID id, const std::vector<CString>& args);
    // Calls the page function, then sends on: the page's own state changes
    // before the main window reacts.
    void CallPageThen(LPCWSTR function, const CString& argument, std::function<void()> then);

    CHtmlDisplayWnd* m_pPane = nullptr;
};
