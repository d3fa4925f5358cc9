// Shows the web views as the room uses them: a skinned popup with a page of
// the (fake, in-process) community web host, a chat pane, and the chat input
// feeding the pane. Enter sends the input as a chat line.
// web_demo [--shot picture.png]
#include "chat_rich_edit.h"
#include "cwinapp.h"
#include "dialog_popup.h"
#include "dialog_template.h"
#include "html_ctrl.h"
#include "html_display_wnd.h"
#include "paths.h"
#include "skin_manager.h"
#include "textconv.h"
#include "ui_testing.h"
#include "web_engine_setup.h"
#include "web_site.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int IDD_WEB_DEMO = 9200;
constexpr UINT IDC_PAGE = 1300, IDC_CHAT = 1301, IDC_INPUT = 1302;

const char* const kNoticePage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>房间公告</title>
<style>body{margin:0;font:12px "WenQuanYi Micro Hei",sans-serif;color:#5a4030;background:#fffbf6}
h1{font-size:14px;margin:0;padding:8px 10px;color:#fff;background:#e07b39}
ul{margin:8px 0;padding:0 10px 0 26px;line-height:22px}b{color:#d9412b}
.box{margin:8px 10px;padding:8px;border:1px solid #ebac62;border-radius:4px;background:#fff}</style></head>
<body><h1>音乐之声 · 房间公告</h1><ul><li>每晚 <b>20:00</b> 主播准时开播</li><li>文明聊天，禁止刷屏和广告</li>
<li>送出玫瑰 99 朵可上榜</li></ul><div class="box">本周人气榜：<br>1. 星光主播　2. 夜空中最亮的星　3. 快乐的小鱼</div></body></html>)";

// The body is deliberately left open, so that the chat lines appended later land inside it. The
// classes colour the parts of those lines: t the time, n the speaker's name, s the system label
// and g the gift line.
const char16_t* const kSkeleton =
    u"<html><head><meta charset=\"utf-8\"><style>"
    u"body{margin:0;padding:6px 8px;font:12px 'WenQuanYi Micro Hei',sans-serif;color:#333;background:#fff}"
    u"p{margin:0 0 5px;line-height:18px}.t{color:#999}.n{color:#1f6fbf;text-decoration:none}"
    u".s{color:#d9412b}.g{color:#c07000}</style></head><body>";

// Makes typed text fit to stand between HTML tags. It goes through the input once and writes to a
// separate string, so the ampersand of an inserted entity is not escaped again: a<b&c becomes
// a&lt;b&amp;c.
std::u16string Escape(const std::u16string& text)
{
    std::u16string out;
    for (char16_t c : text) {
        switch (c) {
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'&': out += u"&amp;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\r': out += u"<br>"; break;
        case 0xFFFC: break; // a face: the line builders write its picture
        default: out += c;
        }
    }
    return out;
}

class WebDemoDialog : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    explicit WebDemoDialog(std::u16string pageUrl) : CDialogPopup(kTemplate), m_pageUrl(std::move(pageUrl))
    {
        SetTitleText(u"音乐之声 (10086) - 房间聊天");
    }

    CHtmlCtrl m_page;
    CHtmlDisplayWnd m_chat;
    CChatRichEdit m_input;

    // The input as a chat line of the pane, then an empty input.
    void SendInput()
    {
        // WM_GETTEXT counts the terminating null in the size it is given, hence the extra
        // character: five typed characters need a buffer of six.
        std::u16string text(static_cast<size_t>(m_input.GetTextLength()) + 1, u'\0');
        m_input.SendMessage(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        // Cuts the terminator off again, which would otherwise end up inside the chat line. An
        // empty input then gives an empty string and sends nothing.
        text.resize(static_cast<size_t>(m_input.GetTextLength()));
        if (text.empty())
            return;
        // Only the typed text is escaped; the markup around it is meant to work as HTML. The time
        // is fixed, which keeps it the same in every picture.
        const std::u16string line = u"<p><span class=\"t\">[21:05]</span> <a class=\"n\" href=\"#\">我</a>：" + Escape(text) + u"</p>";
        m_chat.AppendHtml(line.c_str(), 0);
        // Selects the whole text, so that the empty replacement clears it.
        m_input.SetSel(0, -1);
        m_input.ReplaceSelection(u"", FALSE);
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialogPopup::OnInitDialog();
        SetCloseTipText(u"关闭");
        RECT body;
        GetInnerArea(&body);
        // The page takes the left column and the chat and input the right one. With body.left at
        // 10, split is 260: the page ends at 254, leaving a gap of 6, and the chat starts at 260.
        // Below, the chat ends 70 above the bottom and the input starts 62 above it, so 8 pixels
        // stay free for the two frame lines.
        const int split = body.left + 250;
        m_page.CreateAt(this, CRect(body.left, body.top, split - 6, body.bottom), IDC_PAGE);
        m_page.SetNoScroll(1);
        m_page.Navigate(m_pageUrl.c_str());
        m_chat.Create(WS_CHILD | WS_VISIBLE, CRect(split, body.top, body.right, body.bottom - 70), this, IDC_CHAT);
        m_chat.m_nSizeLimit = 5000;
        // The skeleton has to go in first, as it carries the styles and the open body that the
        // lines below rely on.
        m_chat.AppendHtml(kSkeleton, 1);
        const char16_t* lines[] = {
            u"<p><span class=\"t\">[21:02]</span> <span class=\"s\">系统：</span>欢迎来到音乐之声房间，请文明聊天。</p>",
            u"<p><span class=\"t\">[21:02]</span> <a class=\"n\" href=\"#\">星光主播</a>：欢迎新朋友！今晚唱几首老歌</p>",
            u"<p><span class=\"t\">[21:03]</span> <a class=\"n\" href=\"#\">小明同学</a>：主播唱得真好听</p>",
            u"<p><span class=\"t\">[21:03]</span> <span class=\"g\">Lily 送给 星光主播 玫瑰 ×9</span></p>",
            u"<p><span class=\"t\">[21:04]</span> <a class=\"n\" href=\"#\">夜空中最亮的星</a>：来乐播秀场看看（广告会被屏蔽）</p>",
        };
        for (const char16_t* line : lines)
            m_chat.AppendHtml(line, 0);
        m_input.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(split, body.bottom - 62, body.right, body.bottom),
                       this, IDC_INPUT);
        m_input.SetFont(&g_SkinManager.NormalFont);
        m_input.LimitText(200);
        m_input.SetMaxLines(3);
        m_input.SetFocus();
        // FALSE tells the dialog manager that the focus has been set here; with TRUE it would move
        // it to a control of its own choice.
        return FALSE;
    }
    void OnPaintBackground(CDC* dc) override
    {
        CDialogPopup::OnPaintBackground(dc);
        // A frame line around the chat and the input, as the room draws them.
        for (CWnd* w : {static_cast<CWnd*>(&m_chat), static_cast<CWnd*>(&m_input)}) {
            // The background can be painted before OnInitDialog has created the children.
            if (!w->GetSafeHwnd())
                continue;
            CRect r;
            w->GetWindowRect(&r);
            ScreenToClient(&r);
            // One pixel outwards puts the line just outside the child window, where the child's
            // own painting cannot cover it.
            r.InflateRect(1, 1);
            dc->Draw3dRect(&r, g_SkinManager.PaleLineColor, g_SkinManager.PaleLineColor);
        }
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Both the sender and the code are checked, so a return key reported by another control
        // still reaches the base class.
        if (hdr->idFrom == IDC_INPUT && hdr->code == NM_RETURN) {
            SendInput();
            return TRUE;
        }
        return CDialogPopup::OnNotify(wParam, lParam, result);
    }

private:
    std::u16string m_pageUrl;
};

const DialogResource WebDemoDialog::kTemplate({IDD_WEB_DEMO, 720, 460, WS_POPUP, u"房间聊天", {}});

} // namespace

int main(int argc, char** argv)
{
    web::AllowRootForTool();
    InitWindowLayer(argc, argv);
    std::string shot;
    // The bound i + 1 < argc guarantees a value after the option: a trailing --shot without a file
    // name is ignored and the demo runs interactively. If the option is repeated, the last one
    // counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--shot"))
            shot = argv[i + 1];
    // The program folder is the build's bin folder, next to tools/.
    SetAppPathOverride(GetAppPath() + u"../bin/");
    // Fonts and theme come before the dialog, whose OnInitDialog hands NormalFont to the input and
    // whose background painting reads PaleLineColor.
    g_SkinManager.CreateFonts();
    g_SkinManager.LoadFrameIcons();
    g_SkinManager.SetDefaultTheme();

    fake::WebSite site; // the community web host, on loopback
    // The page must be in place before dialog.Create, because OnInitDialog navigates to it at
    // once.
    site.Put("/room/notice.html", kNoticePage, "text/html; charset=utf-8");
    const std::string page = site.baseUrl() + "/room/notice.html";

    // Widens the address byte by byte, which is correct only for ASCII.
    WebDemoDialog dialog(std::u16string(page.begin(), page.end()));
    dialog.Create(IDD_WEB_DEMO);
    dialog.MoveWindow(40, 40, 720, 460);
    dialog.ShowWindow(SW_SHOW);
    // Without a picture name the window stays open for use, and the message loop's result becomes
    // the exit code.
    if (shot.empty())
        return RunMessageLoop();

    // What a user does: types a line with a face, sends it, starts the next.
    uitest::PumpUntil([&] { return dialog.m_chat.IsReady() && !dialog.m_chat.HasStepsUnderWay(); }, 20000);
    dialog.m_input.ReplaceSel(u"大家好，我是新来的 ");
    const std::string face = WideToAnsi((GetAppPath() + u"Face/default/01.gif").str());
    CImageDataObject::InsertGifObject(dialog.m_input.GetIRichEditOle(), face.c_str(), 1);
    dialog.SendInput();
    dialog.m_input.ReplaceSel(u"主播今晚唱什么歌？");
    // A counted request only shows that the page was asked for, not that it is on screen, hence
    // the further pumping below. The result of the wait is not checked, so the picture is taken
    // even after a timeout.
    uitest::PumpUntil([&] { return site.Requests("/room/notice.html") > 0 && !dialog.m_chat.HasStepsUnderWay(); }, 20000);
    uitest::PumpFor(1500); // the pages paint
    const bool ok = uitest::SaveScreenGrab(&dialog, shot);
    std::printf("%s\n", ok ? "saved" : "screen grab failed");
    // The web views go while the engine still runs its loop, not at exit.
    dialog.DestroyWindow();
    uitest::PumpFor(200);
    ShutdownWindowLayer();
    // The exit code reflects the screen grab alone, so a script can tell whether the picture was
    // written.
    return ok ? 0 : 1;
}
