#include "page_text.h"

#include "chat_view.h"
#include "chat_view_parts.h"
#include "ui_testing.h"
#include "web_view.h"

namespace apptest {

CString Evaluate(web::IWebView* view, const char16_t* script)
{
    CString text;
    bool done = false;
    if (!view)
        return text;
    view->Evaluate(script,
                   [&](const std::u16string& value) { text = value, done = true; });
    uitest::PumpUntil([&] { return done; }, 60000);
    return text;
}

CString PageText(web::IWebView* view) { return Evaluate(view, u"document.body ? document.body.innerText : ''"); }

CString ChatText(CChatView& chat)
{
    // The text as written: a pane out of view lays nothing out, so its innerText is empty.
    const char16_t* script = u"document.body ? document.body.textContent : ''";
    return Evaluate(PublicPaneOf(chat).GetView(), script) + u"\n" + Evaluate(PrivatePaneOf(chat).GetView(), script);
}

} // namespace apptest
