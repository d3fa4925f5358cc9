// What a web view shows, for scenarios: the page's body text, read through
// the view's script while the loop runs.
#pragma once

#include "cstring.h"

class CChatView;
namespace web {
class IWebView;
}

namespace apptest {

// What the script gives, as text (empty when the view is gone).
CString Evaluate(web::IWebView* view, const char16_t* script);
CString PageText(web::IWebView* view);
// Both panes of a room's chat view, public first.
CString ChatText(CChatView& chat);

} // namespace apptest
