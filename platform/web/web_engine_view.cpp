// The real engine behind the seam: one Qt WebEngine view per window, all of
// them on one profile. Pane pages get their helper, their window.external
// shim over a web channel, and a request filter; browser pages are plain.
#include "cwinapp.h"
#include "engine_module.h"
#include "external_bridge.h"
#include "page_control_bridge.h"
#include "message_box.h"
#include "pane_scripts.h"
#include "paths.h"
#include "reach_rule.h"
#include "textconv.h"
#include "web_view.h"
#include "window_host.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QWebChannel>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <deque>
#include <set>

namespace web {

void InstallFlashScheme(); // flash_engine_player.cpp

namespace {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
std::u16string U(const QString& s) { return s.toStdU16String(); }

QWebEngineProfile* Profile() { return QWebEngineProfile::defaultProfile(); }

// Sorts the engine's many resource types into the few kinds the reach rule knows. Workers count as
// scripts and fonts as style. A type not listed becomes Other, which PaneMayRequest refuses unless
// the URL is of the Flash scheme.
RequestKind KindOf(QWebEngineUrlRequestInfo::ResourceType type)
{
    using R = QWebEngineUrlRequestInfo;
    switch (type) {
    case R::ResourceTypeMainFrame: return RequestKind::Document;
    case R::ResourceTypeSubFrame: return RequestKind::Frame;
    case R::ResourceTypeImage: return RequestKind::Image;
    case R::ResourceTypeScript:
    case R::ResourceTypeWorker:
    case R::ResourceTypeSharedWorker:
    case R::ResourceTypeServiceWorker: return RequestKind::Script;
    case R::ResourceTypeStylesheet:
    case R::ResourceTypeFontResource: return RequestKind::Style;
    case R::ResourceTypeXhr:
    case R::ResourceTypePing:
    case R::ResourceTypeCspReport:
    case R::ResourceTypePluginResource: return RequestKind::Fetch;
    default: return RequestKind::Other;
    }
}

// Filters the requests of one pane's page. A request passes as it is, is blocked, or, for a
// picture of the program folder, may be redirected to another file.
class PaneInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    PaneInterceptor(std::string folder, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_folder(std::move(folder))
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const std::string url = info.requestUrl().toString(QUrl::FullyEncoded).toStdString();
        const RequestKind kind = KindOf(info.resourceType());
        // A picture of the program folder may be the user's copy, in the
        // user's layer; the request is sent on to the file the program reads.
        const bool layered = kind == RequestKind::Image && PaneMayRequest(kind, url, UserLayerFolder(), false);
        if (!layered && !PaneMayRequest(kind, url, m_folder, m_documentAwaited)) {
            info.block(true);
        } else if (kind == RequestKind::Image && !layered) {
            const std::string path = LocalPathOfFileUrl(url);
            // A picture from the web has no local path; file and path are then both empty and no
            // redirect happens.
            const std::string file = path.empty() ? path : NativePath(CString(Utf8ToWide(path)));
            if (file != path)
                info.redirect(QUrl::fromLocalFile(QString::fromStdString(file)));
        }
        // Cleared after the check above has read it, and whatever the answer was, so the pane's
        // first document request is the one that can pass.
        if (kind == RequestKind::Document)
            m_documentAwaited = false;
    }

private:
    std::string m_folder;
    bool m_documentAwaited = true;
};

// Letters, digits and function keys are converted by their distance from the first of their row,
// as both numberings run without gaps: Qt::Key_C is 2 after Qt::Key_A and gives 'C'. The answer 0
// means no match, and eventFilter then leaves the key to the page.
UINT VirtualKeyOf(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Alt: return VK_MENU;
    default: return 0;
    }
}

class EngineView;

// Passes the engine's questions on to the client: AcceptNavigation of the owner decides on loads,
// and a page's alert and confirm boxes open as message boxes over the owner's parent window. The
// owner deletes the page, so m_owner outlives it.
class Page : public QWebEnginePage {
public:
    Page(EngineView* owner, QObject* parent) : QWebEnginePage(Profile(), parent), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl&, const QString& text) override;
    bool javaScriptConfirm(const QUrl&, const QString& text) override;
    // Script errors of pages never show and are not logged.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    EngineView* m_owner;
};

class ViewWidget : public QWebEngineView {
public:
    ViewWidget(EngineView* owner, QWidget* parent) : QWebEngineView(parent), m_owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    EngineView* m_owner;
};

// One engine page with its widget. Scripts from RunSteps, CallFunction and Evaluate go through
// Run, which queues them in m_waiting while m_loading is set; LoadFinished sends them in order. A
// pane needs LoadEmptyDocument first, which installs the request filter, the helper and the
// channel; a browser view gets its page control in the constructor. ReleasePage can take the page
// away while the owner still holds the object, so the methods that use m_page or m_view check them
// first.
class EngineView : public QObject, public IWebView {
public:
    EngineView(HWND parent, ViewKind kind, WebViewSink* sink);
    ~EngineView() override;

    void SetGeometry(const RECT& r) override { if (m_view) m_view->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top); }
    void Navigate(const std::u16string& url) override
    {
        // The text may be what a user typed: Qt completes a missing scheme, and a text that looks
        // like a file path is taken as one even when the file does not exist.
        if (m_page)
            m_page->load(QUrl::fromUserInput(Q(url), QString(), QUrl::AssumeLocalFile));
    }
    void Reload() override
    {
        if (m_page)
            m_page->triggerAction(QWebEnginePage::Reload);
    }
    void LoadEmptyDocument(const std::u16string& baseUrl) override;
    void RunSteps(const std::vector<PaneStep>& steps, std::function<void(const std::vector<StepAnswer>&)> done) override;
    void CallFunction(const std::u16string& name, const std::vector<ScriptValue>& args) override;
    void Evaluate(const std::u16string& expression, std::function<void(const std::u16string&)> done) override
    {
        // Wrapping in String() makes the answer text whatever its type: "1+1" runs as String(1+1)
        // and gives "2". The text must therefore be a single expression, not statements.
        Run(QStringLiteral("String(") + Q(expression) + QLatin1Char(')'),
            [done](const QVariant& v) { if (done) done(U(v.toString())); });
    }
    std::u16string SelectedText() const override { return m_page ? U(m_page->selectedText()) : std::u16string(); }
    void SelectAll() override
    {
        if (m_page)
            m_page->triggerAction(QWebEnginePage::SelectAll);
    }
    void SetScrollBars(bool shown) override
    {
        if (m_page)
            m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shown);
    }
    // The window layer's shutdown: the page and the view go now, the owner
    // keeps an inert view.
    void ReleasePage();

    bool AcceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame);
    void ContextMenu();
    HWND Parent() const { return m_parent; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Run(const QString& script, std::function<void(const QVariant&)> done);
    void LoadFinished(bool ok);
    void SetUpPageControl();
    void GivePageControlSecret();
    void ForwardPageControl(const QString& method, const QVariantList& args);
    void Hook(QObject* child);

    HWND m_parent;
    ViewKind m_kind;
    WebViewSink* m_sink;
    // The parent widget may delete the view first; the pointer then turns null by itself.
    QPointer<ViewWidget> m_view;
    // Null once ReleasePage has run.
    Page* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
    // Shared with the callbacks of running scripts and set to false before the page is deleted, so
    // a late answer does not reach an owner that is going away.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Scripts wait while a load is under way: one sent earlier is lost, or
    // wiped by the document that arrives.
    bool m_loading = false;
    bool m_documentPending = false; // a pane's empty document is on its way
    // The address the pane's document was given. Calls over the "external" channel object count
    // while the page is still at it.
    QUrl m_documentUrl;
    // The HTTP status of the last failed load, or 0 when it failed for another reason.
    int m_failedStatus = 0;
    // The page control's secret: only the main frame's document that ended
    // the last load holds it; none while a load is under way.
    QString m_controlSecret;
    // Scripts with their callbacks, oldest first, held while m_loading is set.
    std::deque<std::pair<QString, std::function<void(const QVariant&)>>> m_waiting;
};

bool Page::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return m_owner->AcceptNavigation(url, type, isMainFrame);
}

void Page::javaScriptAlert(const QUrl&, const QString& text)
{
    MessageBoxW(m_owner->Parent(), reinterpret_cast<LPCWSTR>(text.utf16()), nullptr, MB_OK | MB_ICONWARNING);
}

bool Page::javaScriptConfirm(const QUrl&, const QString& text)
{
    // Closing the box counts as Cancel, so the page gets false.
    return MessageBoxW(m_owner->Parent(), reinterpret_cast<LPCWSTR>(text.utf16()), nullptr,
                       MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void ViewWidget::contextMenuEvent(QContextMenuEvent* e)
{
    // The owner hears of the click in both kinds of view. In a pane the property is set and the
    // engine's own menu stays away.
    m_owner->ContextMenu();
    if (!property("ownMenus").toBool())
        QWebEngineView::contextMenuEvent(e);
}

// Views still owned when the window layer shuts down: the engine needs
// every page gone before the application object.
std::set<EngineView*>& LiveViews()
{
    static std::set<EngineView*> views;
    return views;
}

EngineView::EngineView(HWND parent, ViewKind kind, WebViewSink* sink) : m_parent(parent), m_kind(kind), m_sink(sink)
{
    // The initializer of a static runs once, so the shutdown callback is registered by the first
    // view made and serves all later ones.
    static const bool released = [] {
        AtWindowLayerShutdown([] {
            // ReleasePage leaves LiveViews as it is, so the loop's iterator stays valid; the
            // destructor is what takes a view out of the set.
            for (EngineView* view : LiveViews())
                view->ReleasePage();
        });
        return true;
    }();
    (void)released;
    LiveViews().insert(this);
    WindowHost* host = HostOf(parent);
    QWidget* parentWidget = host ? host->Widget() : nullptr;
    m_view = new ViewWidget(this, parentWidget);
    m_page = new Page(this, this);
    m_view->setPage(m_page);
    m_view->setProperty("ownMenus", kind == ViewKind::Pane);
    m_view->installEventFilter(this);
    // Hooks the children that exist already. Those the engine makes later are caught in
    // eventFilter through ChildPolished.
    for (QObject* child : m_view->children())
        Hook(child);
    if (parentWidget)
        m_view->setGeometry(parentWidget->rect());
    // Made when first needed, perhaps after the parent's other children:
    // it lies under them, as if it had come first.
    m_view->lower();
    m_view->show();

    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        // From here on the old document's calls are refused, since the bridge admits nothing while
        // the secret is empty.
        m_controlSecret.clear();
        m_loading = true;
        m_failedStatus = 0;
    });
    // The end of a load, with the HTTP status of a failed one.
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus: LoadFinished(true); break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // An HTTP error such as 404 is passed on as its number. Other failures, such as a host
            // that is not found, give 0, because their codes are of another kind.
            m_failedStatus = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 0;
            LoadFinished(false);
            break;
        // A stopped load counts as failed, with the status 0 that loadStarted has set.
        case QWebEngineLoadingInfo::LoadStoppedStatus: LoadFinished(false); break;
        default: break;
        }
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        if (m_sink)
            m_sink->OnTitleChanged(U(title));
    });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl&) {
        if (m_sink)
            m_sink->OnHistoryChanged(m_page->history()->canGoBack(), m_page->history()->canGoForward());
    });
    connect(m_page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        // No window opens inside the client; the owner decides where it goes.
        if (m_sink)
            m_sink->OnNewWindow(U(request.requestedUrl().toString(QUrl::FullyEncoded)));
    });
    // A pane sets up its own channel in LoadEmptyDocument instead.
    if (kind == ViewKind::Browser)
        SetUpPageControl();
}

QString ChannelLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

void EngineView::SetUpPageControl()
{
    m_channel = new QWebChannel(this);
    // The name must be the one PageControlScript looks up in channel.objects. The bridge asks the
    // first function on each call, so a secret stops counting as soon as it is cleared or
    // replaced.
    m_channel->registerObject(QStringLiteral("ExeClient"), new PageControlBridge(
        [this](const QString& secret) { return !m_controlSecret.isEmpty() && secret == m_controlSecret; },
        [this](const QString& method, const QVariantList& args) { ForwardPageControl(method, args); }, m_channel));
    m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("ostrel-page-control"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(Q(PageControlScript(U(ChannelLibrary()))));
    m_page->scripts().insert(script);
}

// The script goes into every main-frame document; the secret is handed to
// the document in place when a load ends, so no document before it (nor a
// frame, which has no script) can speak for it.
void EngineView::GivePageControlSecret()
{
    QString secret;
    // Four random 32-bit numbers, each padded to eight hex digits, make 32 characters; 0x1f is
    // written as 0000001f. The numbers come from the system's random source, so a frame cannot
    // work them out from earlier ones.
    for (int i = 0; i < 4; ++i)
        secret += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    // Stored before the script is sent, because the page sends its held calls as soon as it has
    // the key.
    m_controlSecret = secret;
    m_page->runJavaScript(Q(PageControlKeyScript(U(secret))), QWebEngineScript::MainWorld);
}

void EngineView::ForwardPageControl(const QString& method, const QVariantList& args)
{
    // The address is read now and not in the queued call below, since the page may have moved on
    // by then.
    PageControlCall call{U(m_page->url().toString(QUrl::FullyEncoded)), U(method), {}};
    for (const QVariant& a : args) {
        switch (a.metaType().id()) {
        case QMetaType::Nullptr:
        // A null or undefined argument keeps its place in the list as a Null value.
        case QMetaType::UnknownType: call.args.push_back(ScriptValue()); break;
        case QMetaType::Bool: call.args.push_back(ScriptValue::Bool(a.toBool())); break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: call.args.push_back(ScriptValue::Int(a.toLongLong())); break;
        case QMetaType::Double: call.args.push_back(ScriptValue::Double(a.toDouble())); break;
        case QMetaType::QString: call.args.push_back(ScriptValue::String(U(a.toString()))); break;
        // One argument of another type drops the whole call, so the handler does not see a
        // shortened list.
        default: return; // objects and arrays are no values of the control
        }
    }
    // Run from the queue: a command may open a modal loop, which must not
    // run inside the engine's delivery of the call.
    QMetaObject::invokeMethod(this, [call = std::move(call)] {
        // The handler is looked up when the queued call runs; with none set the call is dropped.
        // Qt also drops it when this view is destroyed first.
        if (const PageControlHandler& handler = CurrentPageControlHandler())
            handler(call);
    }, Qt::QueuedConnection);
}

// The alive flag goes down first because the engine may answer running scripts while the page is
// being deleted, and those answers must not reach the owner. The page is deleted before the view
// that shows it. A second call, or the destructor afterwards, finds null pointers and deletes
// nothing.
void EngineView::ReleasePage()
{
    *m_alive = false;
    // Scripts that are still waiting are dropped, and their callbacks are not called.
    m_waiting.clear();
    if (m_view)
        m_view->removeEventFilter(this);
    delete m_page;
    m_page = nullptr;
    delete m_view.data();
}

EngineView::~EngineView()
{
    // Taken out first, so a shutdown cannot find a view that is half destroyed.
    LiveViews().erase(this);
    *m_alive = false;
    if (m_view)
        m_view->removeEventFilter(this);
    delete m_page;
    m_page = nullptr;
    delete m_view.data();
}

void EngineView::LoadEmptyDocument(const std::u16string& baseUrl)
{
    if (!m_page)
        return;
    m_documentUrl = QUrl(Q(baseUrl));
    InstallFlashScheme();
    // Set before the load begins, so the filter sees the pane's own document request and every
    // picture after it.
    m_page->setUrlRequestInterceptor(new PaneInterceptor(ProgramFolderPath(), this));
    QWebEngineSettings* settings = m_page->settings();
    // A document with a local base address could not load pictures from the web without this.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);

    m_channel = new QWebChannel(this);
    // The shim looks the object up as channel.objects.external, so the name must match.
    m_channel->registerObject(QStringLiteral("external"), new ExternalBridge(
        [this](const QString& name, const QStringList& args) {
            // Only the pane's own document speaks for the pane.
            if (!m_sink || m_page->url() != m_documentUrl)
                return;
            std::vector<std::u16string> list;
            for (const QString& a : args)
                list.push_back(U(a));
            m_sink->OnExternalCall(U(name), list);
        },
        m_channel));
    m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);

    QFile channelLibrary(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelLibrary.open(QIODevice::ReadOnly);
    const QString library = QString::fromUtf8(channelLibrary.readAll());
    QWebEngineScript helper;
    helper.setName(QStringLiteral("ostrel-pane"));
    helper.setInjectionPoint(QWebEngineScript::DocumentCreation);
    helper.setWorldId(QWebEngineScript::MainWorld);
    helper.setRunsOnSubFrames(false);
    // The library stands before the shim that uses its QWebChannel. The line breaks keep a comment
    // at the end of one part from swallowing the start of the next. The shim gets the fully
    // encoded address because it compares it with location.href.
    helper.setSourceCode(Q(PaneHelperScript()) + QLatin1Char('\n') + library + QLatin1Char('\n') +
                         Q(ExternalShimScript(U(m_documentUrl.toString(QUrl::FullyEncoded)), ExternalNames())));
    m_page->scripts().insert(helper);

    // Both flags are set before setHtml: the first lets AcceptNavigation pass this one load, and
    // the second makes steps wait that the owner sends before loadStarted arrives.
    m_documentPending = true;
    m_loading = true;
    m_page->setHtml(QStringLiteral("<html><head></head><body></body></html>"), m_documentUrl);
}

// A browser view asks its owner about main-frame loads and lets frames through. A pane admits the
// frames that PaneMayFrame allows and a single main-frame load, its empty document.
bool EngineView::AcceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame)
{
    const bool link = type == QWebEnginePage::NavigationTypeLinkClicked;
    if (m_kind == ViewKind::Browser) {
        return !mainFrame || !m_sink || m_sink->OnBeforeNavigate(U(url.toString(QUrl::FullyEncoded)), link);
    }
    if (!mainFrame)
        return PaneMayFrame(url.toString(QUrl::FullyEncoded).toStdString());
    if (m_documentPending) {
        // Used up by the first main-frame request; a later one, such as a clicked link, goes to
        // the owner.
        m_documentPending = false;
        return true;
    }
    // A pane keeps its document: whatever would replace it goes to the owner.
    if (m_sink)
        m_sink->OnBeforeNavigate(U(url.toString(QUrl::FullyEncoded)), link);
    // The owner's answer is not used: it may open the address elsewhere, but the pane stays where
    // it is.
    return false;
}

void EngineView::ContextMenu()
{
    if (!m_sink || !m_view)
        return;
    // May be null, in which case the click is reported as one on the page.
    const QWebEngineContextMenuRequest* r = m_view->lastContextMenuRequest();
    ContextKind kind = ContextKind::Page;
    if (r) {
        // The first match wins, so a picture inside a link is reported as Image, and selected text
        // in an input field as Editable.
        if (r->mediaType() != QWebEngineContextMenuRequest::MediaTypeNone)
            kind = ContextKind::Image;
        else if (r->linkUrl().isValid())
            kind = ContextKind::Link;
        else if (r->isContentEditable())
            kind = ContextKind::Editable;
        else if (!r->selectedText().isEmpty())
            kind = ContextKind::Selection;
    }
    m_sink->OnContextMenu(kind);
}

void EngineView::LoadFinished(bool ok)
{
    // Must come before the loop below: with the flag still set, Run would put each script back
    // into m_waiting and the loop would not end.
    m_loading = false;
    // Handed out after failed and stopped loads too, as loadStarted took the old secret away in
    // each case.
    if (m_kind == ViewKind::Browser)
        GivePageControlSecret();
    while (!m_waiting.empty()) {
        // Moved out of the queue before pop_front destroys the entry.
        auto [script, done] = std::move(m_waiting.front());
        m_waiting.pop_front();
        Run(script, std::move(done));
    }
    // A browser's owner hears the HTTP status of a failed load; a pane's owner gets 0.
    if (m_kind == ViewKind::Browser && m_sink)
        m_sink->OnLoadFinished(ok, ok ? 0 : m_failedStatus);
    else if (m_sink)
        m_sink->OnLoadFinished(ok, 0);
}

void EngineView::Run(const QString& script, std::function<void(const QVariant&)> done)
{
    if (!m_page)
        return;
    if (m_loading) {
        m_waiting.emplace_back(script, std::move(done));
        return;
    }
    // The callback holds its own reference to the flag and does not touch this view, so it can
    // still run when the view is gone.
    std::shared_ptr<bool> alive = m_alive;
    m_page->runJavaScript(script, QWebEngineScript::MainWorld, [alive, done](const QVariant& result) {
        if (*alive && done)
            done(result);
    });
}

void EngineView::RunSteps(const std::vector<PaneStep>& steps, std::function<void(const std::vector<StepAnswer>&)> done)
{
    const size_t count = steps.size();
    Run(Q(StepsScript(steps)), [count, done](const QVariant& result) {
        // The owner gets one answer per step even when the page returned fewer or none; those left
        // over stay false. For three steps and a result of [0, 1, 0], only the second is marked as
        // cleared.
        std::vector<StepAnswer> answers(count);
        const QVariantList list = result.toList();
        for (size_t i = 0; i < count && i < static_cast<size_t>(list.size()); ++i)
            answers[i].cleared = list[static_cast<int>(i)].toInt() != 0;
        if (done)
            done(answers);
    });
}

void EngineView::CallFunction(const std::u16string& name, const std::vector<ScriptValue>& args)
{
    // Sent without a callback, so the owner does not learn whether the page had such a function.
    Run(Q(FunctionCallScript(name, args)), nullptr);
}

bool EngineView::eventFilter(QObject* watched, QEvent* e)
{
    // The filter sits on the view itself, to notice new children, and on those children, for their
    // input. Events of the view pass through.
    if (watched == m_view) {
        if (e->type() == QEvent::ChildPolished)
            Hook(static_cast<QChildEvent*>(e)->child());
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const UINT vk = VirtualKeyOf(ke);
        if (m_kind == ViewKind::Browser && vk) {
            const bool alt = ke->modifiers() & Qt::AltModifier;
            // The client's windows get the key first, as WM_SYSKEYDOWN when Alt is held. If one
            // takes it, the page does not see it.
            if (OfferToWindows(m_parent, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1))
                return true;
            // F5 reloads when no window took it. Repeats are left out, so holding the key down
            // reloads once.
            if (vk == VK_F5 && !ke->isAutoRepeat()) {
                Reload();
                return true;
            }
        }
        return false;
    }
    if (e->type() == QEvent::MouseMove && m_kind == ViewKind::Browser) {
        auto* me = static_cast<QMouseEvent*>(e);
        // The position is relative to the child, while the windows expect it relative to the
        // parent: with the view at (10, 20), a point (5, 5) in a child that fills it becomes (15,
        // 25).
        const QPoint p = static_cast<QWidget*>(watched)->mapTo(m_view->parentWidget(), me->position().toPoint());
        WPARAM flags = (me->buttons() & Qt::LeftButton ? MK_LBUTTON : 0) | (me->buttons() & Qt::RightButton ? MK_RBUTTON : 0);
        return OfferToWindows(m_parent, WM_MOUSEMOVE, flags, MAKELPARAM(p.x(), p.y()));
    }
    return false;
}

// May be called again for the same child: Qt moves a filter that is already installed and does not
// add it twice.
void EngineView::Hook(QObject* child)
{
    // The page's input arrives at the engine's render widget, a child the
    // view makes (and remakes) itself.
    if (child->isWidgetType())
        child->installEventFilter(this);
}

} // namespace

// The way other code gets a real view. The caller owns the result. The sink is kept as a plain
// pointer and must outlive the view, or its signals would reach a dead object.
std::unique_ptr<IWebView> CreateEngineView(HWND parent, ViewKind kind, WebViewSink* sink)
{
    return std::make_unique<EngineView>(parent, kind, sink);
}

} // namespace web
