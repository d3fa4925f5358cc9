/*
 * Shows HTML fragments in a web view by turning changes of the page into steps that wait in a
 * queue. A step and its answer share one index in m_steps and m_answers. The first step queued
 * posts a flush message, and SendBatch then hands over all that gathered; once the page has
 * answered, the answers run and newly queued steps follow. Text that comes before the document is
 * ready collects in m_strPending. View events go on to the parent window or to m_external.
 */
#include "html_display_wnd.h"

#include "clipboard.h"
#include "html_messages.h"
#include "web_links.h"

#include <algorithm>

namespace {

constexpr UINT WM_HTML_PANE_FLUSH = WM_USER + 5100; // internal: the turn's steps go out
// Lines waiting for a page slower than they come: no line is less than this
// high, and at least this many are kept.
constexpr int kMinLinePixels = 5;
constexpr size_t kMinKeptLines = 1000;

} // namespace

BEGIN_MESSAGE_MAP(CHtmlDisplayWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HTML_PANE_MENU_SELECTION, OnSelectionMenu)
    ON_MESSAGE(WM_HTML_PANE_MENU_DEFAULT, OnDefaultMenu)
    ON_MESSAGE(WM_HTML_PANE_RESET, ResetDocument)
    ON_MESSAGE(WM_HTML_PANE_FLUSH, OnFlush)
    ON_COMMAND(ID_HTML_PANE_SELECT_ALL, SelectAll)
    ON_COMMAND(ID_HTML_PANE_COPY, CopySelection)
    ON_COMMAND(ID_HTML_PANE_CLEAR, OnClearCommand)
END_MESSAGE_MAP()

void OpenPaneLinkOutside(HWND owner, const CString& url)
{
    if (url.Find(u"sign=") > 0)
        OpenInIExplore(owner, url, SW_SHOW);
    else
        OpenUrl(owner, url, SW_SHOW);
}

CHtmlDisplayWnd::CHtmlDisplayWnd() { m_external.SetPane(this); }

CHtmlDisplayWnd::~CHtmlDisplayWnd()
{
    *m_alive = false;
    // Members are destroyed in reverse order of declaration, so without this the view would
    // outlive m_steps, m_answers and m_alive, which its callbacks use.
    m_view.reset();
}

BOOL CHtmlDisplayWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_pOwner = parent;
    m_bReady = false;
    m_bDocumentLoaded = false;
    m_external.SetPane(this);
    m_phrases = LoadAdPhrases();
    if (!CWnd::Create(nullptr, u"", style, rect, parent, id))
        return FALSE;
    // A WM_SIZE that arrived while the window was being created found no view and was ignored, so
    // the first geometry is set below.
    m_view = web::CreateWebView(m_hWnd, web::ViewKind::Pane, this);
    if (!m_view) {
        DestroyWindow();
        return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    m_view->SetGeometry(CRect(1, 1, client.Width() - 1, client.Height() - 1));
    m_view->LoadEmptyDocument(web::ProgramFolderUrl());
    return TRUE;
}

void CHtmlDisplayWnd::AppendHtml(LPCWSTR html, int mode)
{
    // Masking comes before the mode is looked at, so modes 0, 1 and 2 share it. A null html counts
    // as empty text.
    const CString text = MaskAdPhrases(html ? html : u"", m_phrases);
    switch (mode) {
    case 0:
        if (m_bReady && m_view)
            Queue(web::PaneStep::Append(text.str(), m_nSizeLimit, m_bAutoScroll != 0),
                  [this](const web::StepAnswer& a) {
                      if (a.cleared)
                          PostCleared();
                  });
        else
            WriteHtml(text);
        break;
    case 1:
        // Replaces whatever was still waiting. Readiness is set before the load has finished,
        // because FlushPending holds text back without it; the empty WriteHtml then sends the new
        // document out.
        m_strPending = text;
        m_bReady = true;
        WriteHtml(u"");
        break;
    case 2: WriteHtml(text); break;
    default: break;
    }
}

void CHtmlDisplayWnd::WriteHtml(LPCWSTR html)
{
    if (!m_view)
        return; // no document: the text is lost
    m_strPending += html ? html : u"";
    FlushPending();
}

void CHtmlDisplayWnd::FlushPending()
{
    // Text that cannot go yet stays in m_strPending; OnLoadFinished or a later write calls here
    // again.
    if (!m_bReady || m_strPending.IsEmpty() || !m_view)
        return;
    Queue(web::PaneStep::Write(m_strPending.str()));
    m_strPending.Empty();
}

void CHtmlDisplayWnd::TrimIfFull()
{
    // An empty Append adds nothing, but the step still compares the page's height with the limit,
    // so a full pane is emptied without a new line. It counts as a queued line like the others.
    if (m_bReady && m_view)
        Queue(web::PaneStep::Append(u"", m_nSizeLimit, false), [this](const web::StepAnswer& a) {
            if (a.cleared)
                PostCleared();
        });
}

void CHtmlDisplayWnd::ScrollToEnd()
{
    if (m_bReady && m_view && m_bAutoScroll)
        Queue(web::PaneStep::Scroll());
}

void CHtmlDisplayWnd::ClearBody(BOOL quiet)
{
    if (!m_bReady || !m_view)
        return;
    // Waiting text belongs to the content being cleared and must not turn up after it. Before the
    // pane is ready the method returns above and that text is kept.
    m_strPending.Empty();
    Queue(web::PaneStep::Clear(), [this, quiet](const web::StepAnswer& a) {
        if (a.cleared && !quiet)
            PostCleared();
    });
}

// Posted, not sent, so the owner reacts after the running answers are done.
void CHtmlDisplayWnd::PostCleared()
{
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_HTML_PANE_CLEARED, 0, reinterpret_cast<LPARAM>(this));
}

void CHtmlDisplayWnd::CallScript(LPCWSTR function, LPCWSTR argument, std::function<void()> then)
{
    // The continuation runs even when no call is possible, since callers hang their real work on
    // it. Once a step is queued, though, destroying the window discards the continuation unrun.
    if (!m_bReady || !m_view || !function) {
        if (then)
            then();
        return;
    }
    Queue(web::PaneStep::Call(function, web::ScriptValue::NumberOrText(argument ? argument : u"")),
          [then](const web::StepAnswer&) {
              if (then)
                  then();
          });
}

LRESULT CHtmlDisplayWnd::ResetDocument(WPARAM, LPARAM)
{
    // Unlike ClearBody this also works before the pane is ready, and the owner gets no
    // WM_HTML_PANE_CLEARED.
    m_strPending.Empty();
    if (m_view)
        Queue(web::PaneStep::Reset());
    return 0;
}

// Both vectors must grow together, as answers are matched to steps by index. One posted flush
// serves all steps queued in the same turn. During a batch none is posted, because the end of that
// batch sends what waits.
void CHtmlDisplayWnd::Queue(web::PaneStep step, Answer answer)
{
    const bool line = step.kind == web::PaneStep::Kind::Append;
    m_steps.push_back(std::move(step));
    m_answers.push_back(std::move(answer));
    if (line) {
        ++m_nQueuedLines;
        DropLinesPastView();
    }
    if (!m_bFlushPosted && !m_bBatchUnderWay && m_hWnd) {
        m_bFlushPosted = true;
        PostMessage(WM_HTML_PANE_FLUSH, 0, 0);
    }
}

// A page slower than its lines would have them wait without end. Past twice
// as many lines as the pane could ever show below its size limit, the oldest
// waiting ones give way to one emptying of the body: what the page's own
// emptying would have left it showing stays the same.
void CHtmlDisplayWnd::DropLinesPastView()
{
    // With the default limit of 10000, keep is max(1000, 10000 / 5) = 2000. The 4001st waiting
    // line starts a drop of 2001 and leaves 2000, so the vectors are rebuilt once in about 2001
    // lines and not for each one. A negative limit counts as 0 and gives 1000.
    const size_t keep = std::max(kMinKeptLines, static_cast<size_t>(std::max(m_nSizeLimit, 0) / kMinLinePixels));
    if (m_nQueuedLines <= 2 * keep)
        return;
    size_t drop = m_nQueuedLines - keep;
    m_nQueuedLines = keep;
    std::vector<web::PaneStep> steps;
    std::vector<Answer> answers;
    for (size_t i = 0; i < m_steps.size(); ++i) {
        // Only Append steps are dropped; writes, calls and scrolls keep their place and order. The
        // Clear takes the position of the last line dropped, so the lines kept come after it. The
        // dropped answers go too, and the owner hears of one emptying.
        if (drop && m_steps[i].kind == web::PaneStep::Kind::Append) {
            if (--drop == 0) {
                steps.push_back(web::PaneStep::Clear());
                answers.push_back([this](const web::StepAnswer& a) {
                    if (a.cleared)
                        PostCleared();
                });
            }
            continue;
        }
        steps.push_back(std::move(m_steps[i]));
        answers.push_back(std::move(m_answers[i]));
    }
    m_steps.swap(steps);
    m_answers.swap(answers);
}

LRESULT CHtmlDisplayWnd::OnFlush(WPARAM, LPARAM)
{
    // Reset before sending, so that a step queued from here on can post a flush again.
    m_bFlushPosted = false;
    SendBatch();
    return 0;
}

void CHtmlDisplayWnd::SendBatch()
{
    if (m_bBatchUnderWay || m_steps.empty() || !m_view)
        return;
    std::vector<web::PaneStep> steps;
    std::vector<Answer> answers;
    // The queue is emptied and the batch marked before RunSteps is called, so steps queued while
    // it runs start a fresh queue and cannot start a second batch.
    steps.swap(m_steps);
    answers.swap(m_answers);
    m_nQueuedLines = 0;
    m_bBatchUnderWay = true;
    // The callback holds its own share of the flag and can therefore test it after the pane object
    // is gone.
    std::shared_ptr<bool> alive = m_alive;
    m_view->RunSteps(steps, [this, alive, answers = std::move(answers)](const std::vector<web::StepAnswer>& results) {
        if (!*alive)
            return;
        // Cleared before the answers run: a step queued by an answer then posts its own flush, and
        // the check at the end leaves the sending to that message.
        m_bBatchUnderWay = false;
        // Steps queued without an answer have an empty function here. If the page returned fewer
        // results than steps, the remaining answers get a default StepAnswer.
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i])
                answers[i](i < results.size() ? results[i] : web::StepAnswer{});
        // What queued up meanwhile goes at once, as one batch.
        if (*alive && !m_steps.empty() && !m_bFlushPosted)
            SendBatch();
    });
}

void CHtmlDisplayWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (m_view) {
        m_view->SetGeometry(CRect(0, 0, cx, cy));
        ScrollToEnd();
    }
}

void CHtmlDisplayWnd::OnDestroy()
{
    *m_alive = false;
    // Callbacks of the old view keep the flag just set to false. The new one lets the same object
    // create a window again without waking them.
    m_alive = std::make_shared<bool>(true);
    m_view.reset();
    m_steps.clear();
    m_answers.clear();
    m_nQueuedLines = 0;
    m_bBatchUnderWay = m_bFlushPosted = false;
    CWnd::OnDestroy();
}

// The object is not deleted with its window; its owner decides how long it lives.
void CHtmlDisplayWnd::PostNcDestroy() { m_strPending.Empty(); }

// Menus and the clipboard ----------------------------------------------------

void CHtmlDisplayWnd::ShowMenu(bool selection)
{
    CMenu menu;
    menu.CreatePopupMenu();
    if (selection)
        menu.AppendMenu(MF_STRING, ID_HTML_PANE_COPY, u"复制");
    else
        menu.AppendMenu(MF_STRING, ID_HTML_PANE_SELECT_ALL, u"全选");
    menu.AppendMenu(MF_STRING, ID_HTML_PANE_CLEAR, u"清屏");
    POINT at{};
    ::GetCursorPos(&at);
    // The pane owns the menu, so the chosen command comes back as WM_COMMAND through the message
    // map above.
    menu.TrackPopupMenu(0, at.x, at.y, this);
    menu.DestroyMenu();
}

LRESULT CHtmlDisplayWnd::OnSelectionMenu(WPARAM, LPARAM)
{
    ShowMenu(true);
    return 0;
}

LRESULT CHtmlDisplayWnd::OnDefaultMenu(WPARAM, LPARAM)
{
    ShowMenu(false);
    return 0;
}

void CHtmlDisplayWnd::SelectAll()
{
    if (m_view)
        m_view->SelectAll();
}

void CHtmlDisplayWnd::CopySelection()
{
    if (!m_view)
        return;
    // The copy is also kept for GetCopiedText, independent of what the clipboard holds later.
    m_strCopiedText = CString(m_view->SelectedText());
    SetClipboardUnicodeText(m_strCopiedText);
}

void CHtmlDisplayWnd::OnClearCommand() { ClearBody(FALSE); }

// The web view's events ------------------------------------------------------

LRESULT CHtmlDisplayWnd::NotifyParent(HtmlPaneNotify& notify, UINT code)
{
    CWnd* parent = GetParent();
    if (!parent)
        return 0;
    notify.hdr = {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code};
    // SendMessage returns only after the parent has handled it, which is why notify can live on
    // the caller's stack. Without a parent the answer is 0.
    return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notify));
}

BOOL CHtmlDisplayWnd::OnBeforeNavigate2(LPCWSTR url)
{
    HtmlPaneNotify notify;
    notify.url = url;
    return NotifyParent(notify, HTML_PANE_BEFORE_NAVIGATE) != 0;
}

void CHtmlDisplayWnd::OnDocumentComplete(LPCWSTR url)
{
    HtmlPaneNotify notify;
    notify.url = url;
    NotifyParent(notify, HTML_PANE_DOCUMENT_COMPLETE);
}

void CHtmlDisplayWnd::OnNavigateComplete2(LPCWSTR url)
{
    HtmlPaneNotify notify;
    notify.url = url;
    NotifyParent(notify, HTML_PANE_NAVIGATE_COMPLETE);
}

void CHtmlDisplayWnd::OnTitleChange(LPCWSTR text)
{
    HtmlPaneNotify notify;
    notify.text = text;
    NotifyParent(notify, HTML_PANE_TITLE_CHANGE);
}

void CHtmlDisplayWnd::OnLoadFinished(bool ok, int)
{
    // A flag apart from m_bReady is needed, since AppendHtml with mode 1 may have set that one
    // before the load ended. The ok value is not looked at: a failed load makes the pane ready
    // too.
    if (m_bDocumentLoaded)
        return; // only the pane's own document loads; refused navigations end here too
    m_bDocumentLoaded = true;
    m_bReady = true;
    FlushPending();
    const std::u16string url = web::ProgramFolderUrl();
    OnNavigateComplete2(url.c_str());
    OnDocumentComplete(url.c_str());
}

void CHtmlDisplayWnd::OnTitleChanged(const std::u16string& title) { OnTitleChange(title.c_str()); }

bool CHtmlDisplayWnd::OnBeforeNavigate(const std::u16string& url, bool linkClick)
{
    OnBeforeNavigate2(url.c_str());
    // The pane's document stays; a link the user followed opens outside.
    if (linkClick)
        OpenPaneLinkOutside(m_hWnd, CString(url));
    return false;
}

void CHtmlDisplayWnd::OnNewWindow(const std::u16string& url) { OpenPaneLinkOutside(m_hWnd, CString(url)); }

void CHtmlDisplayWnd::OnContextMenu(web::ContextKind kind)
{
    // Image, link and editable kinds are passed on as well, but ShowContextMenu posts a menu
    // request just for the page background and a selection.
    DWORD menu = CONTEXT_MENU_DEFAULT;
    switch (kind) {
    case web::ContextKind::Page: menu = CONTEXT_MENU_DEFAULT; break;
    case web::ContextKind::Selection: menu = CONTEXT_MENU_TEXTSELECT; break;
    case web::ContextKind::Image: menu = CONTEXT_MENU_IMAGE; break;
    case web::ContextKind::Link: menu = CONTEXT_MENU_ANCHOR; break;
    case web::ContextKind::Editable: menu = CONTEXT_MENU_CONTROL; break;
    }
    m_external.ShowContextMenu(menu);
}

void CHtmlDisplayWnd::OnExternalCall(const std::u16string& name, const std::vector<std::u16string>& args)
{
    m_external.Call(name, args);
}
