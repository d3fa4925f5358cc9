/*
 * Checks the text the chat panes are built from: the escapers, the HTML start documents and the
 * script call that filters lines. The documents are compared at their start, at their end and by
 * the order of the style rules between, not as whole strings. The filter test passes in a
 * recording pane and reads back the script it was given, so no browser is needed.
 */
#include "chat_documents.h"
#include "chat_escape.h"
#include "chat_pane.h"

#include "recording_pane.h"

#include <gtest/gtest.h>

namespace {

const char16_t kDocType[] =
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

// Find gives 0 for a match at the very start and -1 for none, so the test must be >= 0 and not >
// 0.
bool Has(const CString& text, const char16_t* part)
{
    return text.Find(part) >= 0;
}

} // namespace

TEST(ChatEscape, TextEscapers)
{
    struct Case {
        const char16_t* in;
        const char16_t* view;
        const char16_t* bar;
    };
    // Both escapers leave & alone, so text that is already escaped, such as &lt;, comes through
    // unchanged. CR and LF are dropped, and the bar's version also drops the apostrophe.
    const Case cases[] = {
        {u"<b>&'x\"", u"&lt;b&gt;&'x&quot;", u"&lt;b&gt;&x&quot;"},
        {u"a\r\nb\nc", u"abc", u"abc"},
        {u"&lt;", u"&lt;", u"&lt;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeHtml(c.in), c.view) << CString(c.in).str().size();
        EXPECT_EQ(EscapeHtmlNoApostrophe(c.in), c.bar);
    }
}

TEST(ChatEscape, ArgumentEscaperKeepsValuesInsideTheirQuotes)
{
    // The value ends up in a script string inside an HTML attribute, so it is escaped for both:
    // the backslash is doubled for the script, the rest become entities.
    EXPECT_EQ(EscapeArgument(u"a&b<c>d\"e'f\\g"), u"a&amp;b&lt;c&gt;d&quot;e&prime;f\\\\g");
    // A browser decodes entities in an attribute before it runs the script there. With & written
    // as &amp; the input decodes back to the text &#39; and not to a quote that would end the
    // argument.
    EXPECT_EQ(EscapeArgument(u"&#39;);alert(1)//"), u"&amp;#39;);alert(1)//");
    EXPECT_EQ(EscapeArgument(u"http://x/y.gif?a=1"), u"http://x/y.gif?a=1");
    EXPECT_EQ(EscapeAttribute(u"C:\\a\\b.gif\" onerror='x'"), u"C:\\a\\b.gif&quot; onerror=&#39;x&#39;");
}

TEST(ChatDocuments, PiecesInOrder)
{
    const CString pub = PublicChatDocument();
    const CString priv = PrivateChatDocument();
    const CString bar = ChatBarDocument(u"/opt/ostrel/");

    EXPECT_EQ(pub.Left(CString(kDocType).GetLength()), kDocType);
    EXPECT_EQ(pub.Mid(CString(kDocType).GetLength(), 12), u"<html><head>");
    EXPECT_EQ(priv.Left(CString(kDocType).GetLength()), kDocType);
    // The bar's document has no html element; the parser supplies it.
    EXPECT_EQ(bar.Mid(CString(kDocType).GetLength() - 1, 8), u"><head><");
    EXPECT_FALSE(Has(bar, u"<html>"));

    // Only the lower pane and the bar can hide notme lines.
    EXPECT_FALSE(Has(pub, u"ChangeState"));
    EXPECT_TRUE(Has(priv, u"function ChangeState(status)"));
    EXPECT_TRUE(Has(bar, u"function ChangeState(status)"));
    EXPECT_FALSE(Has(pub, u".xtgb{"));
    EXPECT_TRUE(Has(priv, u".xtgb{"));

    // Horn styles come before the car styles, which close the sheet.
    EXPECT_LT(priv.Find(u".xtgb{"), priv.Find(u".car{"));
    // In CSS a later rule wins over an equal earlier one, so the order of these blocks is part of
    // the result.
    EXPECT_LT(priv.Find(u".car{"), priv.Find(u"</style>"));
    EXPECT_LT(bar.Find(u".text01_top_r{"), bar.Find(u".tipx{"));

    EXPECT_TRUE(Has(pub, u"style.color = \"#5AAD00\";"));
    EXPECT_TRUE(Has(bar, u"style.color = \"#00c61c\";"));
    EXPECT_TRUE(Has(bar, u"url('/opt/ostrel/Skins\\CorvixClient\\Main\\hornbar_sysmsg_bottom_center.gif') repeat-x;"));
    EXPECT_TRUE(Has(bar, u".text01_cen{ width: 100%%; height: auto;"));

    const CString end = u"</script></head><body oncontextmenu=\"window.external.Menu()\" scroll-y=\"no\" scroll-x=\"no\"></body>";
    EXPECT_EQ(pub.Right(end.GetLength()), end);
    EXPECT_EQ(priv.Right(end.GetLength()), end);
    const CString barEnd = u"}}}</script></head><body oncontextmenu=\"window.external.Menu()\" scroll-x=\"no\" "
                           u"scroll-y=\"no\" style=\"overflow-y:auto;word-break:break-all;\"></body>";
    EXPECT_EQ(bar.Right(barEnd.GetLength()), barEnd);
}

TEST(ChatDocuments, NotMeWrapperAndFilter)
{
    // A hidden line is still written, with display:none, so it stays in the document.
    EXPECT_EQ(WrapNotMe(u"x", 1), u"<div name=\"notme\">x</div>");
    EXPECT_EQ(WrapNotMe(u"x", 0), u"<div name=\"notme\" style=\"display:none;\">x</div>");

    struct Case {
        int status;
        DWORD visible;
        const char16_t* argument;
    };
    // Status 1 is the one value here that clears the flag; 0, 2 and -1 set it. The script gets the
    // status itself, not the flag.
    const Case cases[] = {{1, 0, u"1"}, {0, 1, u"0"}, {2, 1, u"2"}, {-1, 1, u"-1"}};
    for (const Case& c : cases) {
        RecordingPane pane(kPrivatePaneId);
        // 7 is neither result, so a call that leaves the variable unwritten fails.
        DWORD visible = 7;
        ApplyChatFilter(pane, c.status, visible);
        EXPECT_EQ(visible, c.visible) << c.status;
        ASSERT_EQ(pane.scripts.size(), 1u);
        EXPECT_EQ(pane.scripts[0], CString(u"ChangeState(") + c.argument + u")");
    }
}
