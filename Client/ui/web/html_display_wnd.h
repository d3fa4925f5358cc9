// The HTML pane that chat and horn lines are written into: a web view on an
// empty document of its own, into which fragments are written and which
// empties itself when it grows past a height. Its page's window.external is
// the pane's CHtmlExternal.
#pragma once

#include "ad_phrase_filter.h"
#include "html_external.h"
#include "web_view.h"

#include <functional>
#include <memory>
#include <vector>

// What each pane hook sends its parent with WM_NOTIFY (valid during the send).
struct HtmlPaneNotify {
    NMHDR hdr;
    CString url;
    CString targetFrame;
    const BYTE* postData = nullptr;
    int postDataLength = 0;
    CString headers;
    int progress = 0;
    int progressMax = 0;
    CString text;
};
constexpr UINT HTML_PANE_BEFORE_NAVIGATE = 0, HTML_PANE_DOCUMENT_COMPLETE = 1, HTML_PANE_NAVIGATE_COMPLETE = 5,
               HTML_PANE_TITLE_CHANGE = 7;

class CHtmlDisplayWnd : public CWnd, private web::WebViewSink {
public:
    CHtmlDisplayWnd();
    ~CHtmlDisplayWnd() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // mode 0: a fragment at the end (emptying a full pane first), then to
    // the end; 1: the whole document; 2: written only; others: nothing.
    void AppendHtml(LPCWSTR html, int mode);
    void WriteHtml(LPCWSTR html);
    void ScrollToEnd();
    void TrimIfFull();
    void ClearContent(BOOL quiet) { ClearBody(quiet); }
    void SetAutoScroll(int on) { m_bAutoScroll = on; }
    // A global function of the page with one argument (a number when the
    // text is one); nothing before the pane is ready. then runs once the
    // page function has run (or at once when nothing is called).
    void CallScript(LPCWSTR function, LPCWSTR argument, std::function<void()> then = {});
    BOOL IsReady() const { return m_bReady; }
    // Steps wait to go out or are under way in the page.
    bool HasStepsUnderWay() const { return !m_steps.empty() || m_bBatchUnderWay; }
    CHtmlExternal& GetExternal() { return m_external; }
    web::IWebView* GetView() const { return m_view.get(); }
    const CString& GetCopiedText() const { return m_strCopiedText; }

    // Body scroll height above which the next fragment empties the pane.
    int m_nSizeLimit = 10000;

protected:
    // Hooks that report to the parent (WM_NOTIFY with HtmlPaneNotify); a
    // derived class may replace them. The navigation hook's answer is the
    // parent's; a pane keeps its document whatever it says.
    virtual BOOL OnBeforeNavigate2(LPCWSTR url);
    virtual void OnDocumentComplete(LPCWSTR url);
    virtual void OnNavigateComplete2(LPCWSTR url);
    virtual void OnTitleChange(LPCWSTR text);

    void PostNcDestroy() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSelectionMenu(WPARAM, LPARAM);
    afx_msg LRESULT OnDefaultMenu(WPARAM, LPARAM);
    afx_msg LRESULT ResetDocument(WPARAM, LPARAM);
    afx_msg LRESULT OnFlush(WPARAM, LPARAM);
    afx_msg void SelectAll();
    afx_msg void CopySelection();
    afx_msg void OnClearCommand();
    DECLARE_MESSAGE_MAP()

    void ClearBody(BOOL quiet);
    void FlushPending();

private:
    using Answer = std::function<void(const web::StepAnswer&)>;
    // Steps wait for the end of the UI loop's turn and go as one script; one
    // batch is under way at a time.
    void Queue(web::PaneStep step, Answer answer = {});
    void DropLinesPastView();
    void SendBatch();
    void PostCleared();
    void ShowMenu(bool selection);
    LRESULT NotifyParent(HtmlPaneNotify& notify, UINT code);

    // From the web view.
    void OnLoadFinished(bool ok, int httpStatus) override;
    void OnTitleChanged(const std::u16string& title) override;
    bool OnBeforeNavigate(const std::u16string& url, bool linkClick) override;
    void OnNewWindow(const std::u16string& url) override;
    void OnContextMenu(web::ContextKind kind) override;
    void OnExternalCall(const std::u16string& name, const std::vector<std::u16string>& args) override;

    CWnd* m_pOwner = nullptr;
    int m_bAutoScroll = 1;
    CHtmlExternal m_external;
    CString m_strCopiedText;
    CString m_strPending;
    bool m_bReady = false;
    bool m_bDocumentLoaded = false;
    std::unique_ptr<web::IWebView> m_view;
    AdPhraseList m_phrases;
    std::vector<web::PaneStep> m_steps;
    std::vector<Answer> m_answers;
    size_t m_nQueuedLines = 0; // the Append steps among m_steps
    bool m_bFlushPosted = false;
    bool m_bBatchUnderWay = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Opens a link of a pane outside the client: as it stands when it already
// carries "sign=" after its first character, otherwise through OpenUrl,
// which signs it.
void OpenPaneLinkOutside(HWND owner, const CString& url);
