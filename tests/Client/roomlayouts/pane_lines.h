// What a chat pane over the recording web engine shows: the lines appended
// or written since it was last emptied (the document's own head left out),
// and a line's words without their markup.
#pragma once

#include "fake_web_view.h"
#include "html_display_wnd.h"
#include "textconv.h"
#include "ui_testing.h"

#include <string>
#include <vector>

namespace panetest {

inline std::vector<std::u16string> ShownLines(CHtmlDisplayWnd& pane)
{
    std::vector<std::u16string> lines;
    auto* view = static_cast<FakeWebView*>(pane.GetView());
    if (!view)
        return lines;
    if (!view->loaded)
        view->FinishLoad();
    uitest::Pump();
    for (const auto& batch : view->batches)
        for (const web::PaneStep& step : batch)
            if (step.kind == web::PaneStep::Kind::Clear || step.kind == web::PaneStep::Kind::Reset)
                lines.clear();
            else if (step.kind == web::PaneStep::Kind::Append ||
                     (step.kind == web::PaneStep::Kind::Write && step.text.find(u"<html") == std::u16string::npos))
                lines.push_back(step.text);
    return lines;
}

inline std::u16string ShownHtml(CHtmlDisplayWnd& pane)
{
    std::u16string html;
    for (const std::u16string& line : ShownLines(pane))
        html += line + u"\n";
    return html;
}

inline std::string WordsOf(const std::u16string& html)
{
    std::u16string text;
    bool inTag = false;
    for (char16_t c : html) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return WideToUtf8(text);
}

} // namespace panetest
