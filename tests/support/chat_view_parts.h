// The chat view's panes, input and mic button, found as the view made them.
#pragma once

#include "chat_pane.h"
#include "chat_view.h"
#include "chat_view_rules.h"
#include "child_window.h"

inline CHtmlDisplayWnd& PublicPaneOf(const CChatView& view) { return ChildWindow<CHtmlDisplayWnd>(view, kPublicPaneId); }
inline CHtmlDisplayWnd& PrivatePaneOf(const CChatView& view) { return ChildWindow<CHtmlDisplayWnd>(view, kPrivatePaneId); }
inline CChatRichEdit& InputBoxOf(const CChatView& view) { return ChildWindow<CChatRichEdit>(view, IDC_CHAT_INPUT); }
inline CSkinButtonEx& MicButtonOf(const CChatView& view) { return ChildWindow<CSkinButtonEx>(view, kCmdMicMenu); }
