// The seam between the client's browser windows and the web engine. Window
// code talks to an IWebView and hears back through a WebViewSink; no engine
// type crosses it. The real engine is Qt WebEngine (web_engine_view.cpp);
// tests install a synchronous fake with SetWebViewFactory.
#pragma once

#include "pane_step.h"
#include "script_value.h"
#include "winmsg.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace web {

enum class ViewKind {
    Browser, // whole web pages (CHtmlCtrl): any address, no limits
    Pane,    // an HTML pane: one document of our own, limited reach, window.external
};

// What is under the mouse when the page asks for a context menu.
enum class ContextKind { Page, Selection, Image, Link, Editable };

class WebViewSink {
public:
    virtual ~WebViewSink() = default;
    // A main-frame load ended; a failed one with an HTTP status passes it
    // (404), a failure below HTTP passes 0.
    virtual void OnLoadFinished(bool ok, int httpStatus) {}
    virtual void OnTitleChanged(const std::u16string& title) {}
    virtual void OnHistoryChanged(bool canGoBack, bool canGoForward) {}
    // Before a main-frame navigation; false cancels it. Panes are asked only
    // about navigations away from their document.
    virtual bool OnBeforeNavigate(const std::u16string& url, bool linkClick) { return true; }
    // The page asked for a new window (a link with a target, window.open).
    virtual void OnNewWindow(const std::u16string& url) {}
    virtual void OnContextMenu(ContextKind kind) {}
    // A call of window.external.<name>(...) in a pane's document, each
    // argument already its text.
    virtual void OnExternalCall(const std::u16string& name, const std::vector<std::u16string>& args) {}
};

class IWebView {
public:
    virtual ~IWebView() = default;
    // Position in the parent window's client area.
    virtual void SetGeometry(const RECT& rect) = 0;
    virtual void Navigate(const std::u16string& url) = 0;
    virtual void Reload() = 0;
    // Panes: an empty document whose address is baseUrl (a folder's file:
    // URL), so relative paths resolve there.
    virtual void LoadEmptyDocument(const std::u16string& baseUrl) = 0;
    // Runs pane steps in order in the document, as one script; done gets the
    // answer of each step. Nothing runs before the document has loaded: the
    // steps wait for it.
    virtual void RunSteps(const std::vector<PaneStep>& steps, std::function<void(const std::vector<StepAnswer>&)> done) = 0;
    // Calls a global function of the page; the result is dropped. Waits for
    // a load in progress.
    virtual void CallFunction(const std::u16string& name, const std::vector<ScriptValue>& args) = 0;
    // Evaluates an expression in the page's own world; done gets its value as
    // text (String() of it), after a load in progress.
    virtual void Evaluate(const std::u16string& expression, std::function<void(const std::u16string&)> done) = 0;
    virtual std::u16string SelectedText() const = 0;
    virtual void SelectAll() = 0;
    virtual void SetScrollBars(bool shown) = 0;
};

// Makes a view inside the parent window (the window that owns it and whose
// client area it fills until SetGeometry says otherwise).
using WebViewFactory = std::function<std::unique_ptr<IWebView>(HWND parent, ViewKind kind, WebViewSink* sink)>;
std::unique_ptr<IWebView> CreateWebView(HWND parent, ViewKind kind, WebViewSink* sink);
// Tests replace the engine; an empty factory puts the real one back.
void SetWebViewFactory(WebViewFactory factory);

// A call of the control whole pages (Browser views) make with
// new ActiveXObject("Skelder.ExeClient") or an <object> of its class: the
// main frame's address when the call was made, the operation and the
// page's values (null, bools, numbers and texts; a call with any other value
// is dropped). Handed over from the UI queue, never inside the engine's call.
struct PageControlCall {
    std::u16string pageUrl;
    std::u16string method;
    std::vector<ScriptValue> args;
};
using PageControlHandler = std::function<void(const PageControlCall& call)>;
// One for the process; an empty function removes it.
void SetPageControlHandler(PageControlHandler handler);
const PageControlHandler& CurrentPageControlHandler();

// The program folder as a file: URL with a closing "/", the address of
// every pane's document.
std::u16string ProgramFolderUrl();

// A key or mouse message of the page, offered to the pre-translate walk of
// the view's parent window and its ancestors; true when one of them took it.
bool OfferToWindows(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace web
