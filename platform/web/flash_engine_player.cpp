// The real Flash player: Ruffle in a Qt WebEngine view of its own. The page,
// Ruffle and the movie are served by our scheme, one host name per player,
// so a page reaches Ruffle's files and its movie's folder and nothing else;
// every other request, navigation and new window is refused.
#include "flash_bridge.h"
#include "flash_player.h"
#include "flash_reach.h"
#include "paths.h"
#include "textconv.h"
#include "window_host.h"

#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <algorithm>
#include <deque>
#include <map>

namespace web {

namespace {

// Shows a Flash movie by running Ruffle inside a web view and answers the requests that view makes
// under the program's own URL scheme. A player's Load files a site entry under a new host name and
// loads its page; the scheme handler looks the host up there and replies with the page, Ruffle's
// files, the movie's folder or data fetched from the game's server. The page's script reports back
// through FlashBridge, which moves the player from Loading to Ready or Failed and lets queued
// scripts run. Room games from the web use the same handler, but with a map and a page of their
// own and no player object. The scheme has to be registered before the application starts, and the
// site entry must exist before its page is asked for.
const QByteArray kScheme = kFlashScheme;

// Schemes must be known before the application object exists.
struct SchemeRegistration {
    // Runs during static initialisation through g_schemeRegistration. It reads kScheme, so kScheme
    // must stay defined above it: within one file such objects are built from top to bottom.
    SchemeRegistration()
    {
        QWebEngineUrlScheme scheme(kScheme);
        // Host syntax makes scheme plus host name the origin, so players with different host names
        // are different origins to the engine. The initiator checks in SchemeHandler rest on this.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
} g_schemeRegistration;

// Adds the closing slash that a file name is later appended to: "a/b" becomes "a/b/", and "a/b/"
// stays as it is.
std::string NativeFolder(const std::u16string& clientFolder)
{
    std::string folder = NativePath(clientFolder);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// What one player's host name serves. Load fills it in and the player's destructor removes it. The
// folder keeps the client's own naming with forward slashes; NativePath is applied to the single
// file once it has been found.
struct PlayerSite {
    std::string movieFolder; // native, closing "/"
    QByteArray page;
    std::string serverUrl; // the game's server, closing "/"; empty: none
};

// The room games' hosts: token, the movie.
std::map<QString, WebMoviePath>& WebMovieSites()
{
    static std::map<QString, WebMoviePath> sites;
    return sites;
}

// Keyed by the player's host name ("p1", "p2"). A request for a name that is no longer here is
// denied, which is how a deleted player's late requests end.
std::map<QString, PlayerSite>& Sites()
{
    static std::map<QString, PlayerSite> sites;
    return sites;
}

QByteArray WebMoviePage(const WebMoviePath& movie);
QNetworkAccessManager& Network();

// Answers the job with what a web address gives (http and https only, also
// after redirects).
void ProxyToWeb(QWebEngineUrlRequestJob* job, const QUrl& web)
{
    // The scheme is tested before anything is sent, and again on the final address when the reply
    // arrives, because a redirect may have changed it.
    const QString scheme = web.scheme().toLower();
    if (!web.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QNetworkRequest request(web);
    // Follows redirects from http to http or https, and from https to https, but not from https
    // down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = Network().get(request);
    // The engine may destroy the job while the download runs, so the reply's handler must not hold
    // a plain pointer to it.
    QPointer<QWebEngineUrlRequestJob> waiting(job);
    // A destroyed job stops its download. The abort makes the reply finish, and the handler below
    // then finds the job gone and just frees the reply.
    QObject::connect(job, &QObject::destroyed, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, waiting] {
        reply->deleteLater();
        if (!waiting)
            return;
        const QString to = reply->url().scheme().toLower();
        if (reply->error() != QNetworkReply::NoError || (to != QLatin1String("http") && to != QLatin1String("https"))) {
            waiting->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The engine reads the body after reply() has returned. As a child of the job the buffer
        // lives exactly as long as it is needed.
        auto* body = new QBuffer(waiting);
        body->setData(reply->readAll());
        QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        // A server that names no content type gets one worked out from the path of the final
        // address, after redirects.
        if (type.isEmpty())
            type = QByteArray::fromStdString(FlashContentType(reply->url().path().toStdString()));
        waiting->reply(type, body);
    });
}

class SchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    // Sorts a request by its host: room games go to WebMovie, the rest must name a live player.
    // From there the order is who asks, then the page, then the game's server, then local files;
    // what matches none of them is denied.
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QString host = job->requestUrl().host();
        if (host == QLatin1String(kWebMovieHost) || WebMovieSites().count(host)) {
            WebMovie(job);
            return;
        }
        auto site = Sites().find(job->requestUrl().host());
        if (site == Sites().end() || job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // Only the player's own page reads its files; the page itself is
        // loaded by us (no initiator) or reloaded by itself.
        const QUrl from = job->initiator();
        const bool ownPage = from.scheme() == QLatin1String(kScheme) && from.host() == job->requestUrl().host();
        // The path stays percent-encoded, so an encoded slash inside a name is not taken for a
        // folder separator before the path functions have seen it.
        const QString path = job->requestUrl().path(QUrl::FullyEncoded);
        if (!ownPage && !(from.isEmpty() && path == QLatin1String("/player.html"))) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        if (path == QLatin1String("/player.html")) {
            auto* body = new QBuffer(job);
            body->setData(site->second.page);
            job->reply("text/html", body);
            return;
        }
        // An empty result means the path is not one for the game's server, and the search goes on
        // among the local files. Otherwise the page's query is carried over: a query of "a=1"
        // arrives at the server as "?a=1".
        const std::string server = GameServerFileUrl(path.toStdString(), site->second.serverUrl);
        if (!server.empty()) {
            const QString query = job->requestUrl().query(QUrl::FullyEncoded);
            ProxyToWeb(job, QUrl(QString::fromStdString(server) + (query.isEmpty() ? QString() : QLatin1Char('?') + query),
                                 QUrl::TolerantMode));
            return;
        }
        // Looks in Ruffle's folder and the movie's folder; an empty name means the path leads to
        // neither and is denied, while a name that cannot be opened is reported as not found.
        const std::string file = FlashFileForPath(path.toStdString(), NativeFolder(FlashPlayerFolder()),
                                                  site->second.movieFolder);
        if (file.empty()) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // The file belongs to the job, which keeps it open while the engine reads it. On failure
        // it is deleted at once instead of waiting for the job's end.
        auto* body = new QFile(QString::fromStdString(NativePath(Utf8ToWide(file))), job);
        if (!body->open(QIODevice::ReadOnly)) {
            delete body;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(QByteArray::fromStdString(FlashContentType(file)), body);
    }

private:
    // A room game from the web: its player page for the pane's frame, and
    // for that page alone Ruffle's files and the movie's web folder.
    // A room game from the web. Its frame asks for "web/<address>/player.html"
    // and is sent on to a host of its own, named by a random token, so the
    // page's origin is that movie's alone: only that host's pages read
    // Ruffle's files and the movie's web folder, and no movie can ask for
    // another address through another host.
    void WebMovie(QWebEngineUrlRequestJob* job)
    {
        // Handles both halves of a room game: the first request, on the shared host, creates a
        // token and redirects; the requests that follow arrive with the token as their host and
        // are answered from the stored movie.
        const QString host = job->requestUrl().host();
        const QString path = job->requestUrl().path(QUrl::FullyEncoded);
        if (job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        if (host == QLatin1String(kWebMovieHost)) {
            WebMoviePath movie;
            if (!ParseWebMoviePath(path.toStdString(), movie) || movie.rest != "/player.html") {
                job->fail(QWebEngineUrlRequestJob::RequestDenied);
                return;
            }
            // The token is "m" and four random 32-bit numbers as eight hex digits each, 33
            // characters in all. The padding keeps the length fixed: 0x1f is written "0000001f".
            // The digits are lower case, as a URL's host name is, so the lookup by host finds the
            // same key.
            QString token = QStringLiteral("m");
            for (int i = 0; i < 4; ++i)
                token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
            // Stored before the redirect, because the redirected request comes back through
            // requestStarted, which recognises the token by this entry.
            WebMovieSites()[token] = movie;
            QUrl own;
            own.setScheme(QString::fromLatin1(kScheme));
            own.setHost(token);
            own.setPath(QStringLiteral("/player.html"));
            job->redirect(own);
            return;
        }
        // A copy, since rest is set anew for each request and the stored movie must not change.
        // The entry is there: requestStarted sends a host other than the shared one here only
        // after finding it in the map.
        WebMoviePath movie = WebMovieSites().at(host);
        movie.rest = path.toStdString();
        // The page is answered before the initiator check below, since at this point no page with
        // this host as its origin exists yet that could ask for it.
        if (movie.rest == "/player.html") {
            auto* body = new QBuffer(job);
            body->setData(WebMoviePage(movie));
            job->reply("text/html", body);
            return;
        }
        const QUrl from = job->initiator();
        if (from.scheme() != QLatin1String(kScheme) || from.host() != host) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // Tests whether the path begins with "/ruffle/". These files come from the local Ruffle
        // folder; other paths are turned into addresses in the movie's web folder.
        if (movie.rest.rfind("/ruffle/", 0) == 0) {
            const std::string file = FlashFileForPath(movie.rest, NativeFolder(FlashPlayerFolder()), "");
            auto* body = new QFile(QString::fromStdString(NativePath(Utf8ToWide(file))), job);
            if (file.empty() || !body->open(QIODevice::ReadOnly)) {
                delete body;
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            job->reply(QByteArray::fromStdString(FlashContentType(file)), body);
            return;
        }
        const std::string web = WebMovieFileUrl(movie);
        if (web.empty()) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QString query = job->requestUrl().query(QUrl::FullyEncoded);
        ProxyToWeb(job, QUrl(QString::fromStdString(web) + (query.isEmpty() ? QString() : QLatin1Char('?') + query),
                             QUrl::TolerantMode));
    }
};

// One manager shared by all proxied requests, made on first use. It is a child of the default
// profile, the same one that owns the scheme handler.
QNetworkAccessManager& Network()
{
    static QNetworkAccessManager* network = new QNetworkAccessManager(QWebEngineProfile::defaultProfile());
    return *network;
}

// Called by every player's constructor and by InstallFlashScheme, in whichever order they come;
// the flag makes the later calls do nothing, so the profile has one handler for the scheme.
void InstallSchemeHandler()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    profile->installUrlSchemeHandler(kScheme, new SchemeHandler(profile));
}

// Blocks what a player's page asks for outside our scheme. Files from the game's server still
// reach the page, because it asks for them under our scheme and ProxyToWeb fetches them outside
// the page.
class OwnSchemeOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QByteArray scheme = info.requestUrl().scheme().toLatin1();
        // Data and blob addresses carry content the page already has, so letting them through
        // causes no request to a server.
        if (scheme != kScheme && scheme != "data" && scheme != "blob")
            info.block(true);
    }
};

// A page that accepts one navigation in its life. Load sets the allowed address just before
// loading it; without that the first load would be refused too.
class PlayerPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QUrl allowed; // the one document this page may show

protected:
    // Frames inside the page are refused as well. Once the address has been cleared, even a second
    // request for the same page no longer matches.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame || url != allowed)
            return false;
        allowed = QUrl(); // loaded once; reloads and links go nowhere
        return true;
    }
    // The player's and the movie's messages never show and are not logged.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

// Ruffle fetches its wasm and the movie with fetch(), which this engine does
// not allow for a scheme of ours; XMLHttpRequest it does.
const char kFetchShim[] = R"JS(
(function () {
  var own = location.protocol;
  window.fetch = function (input, init) {
    var url = new URL(typeof input === 'string' ? input : (input && input.url) || String(input), location.href);
    if (url.protocol !== own)
      return Promise.reject(new TypeError('blocked'));
    return new Promise(function (resolve, reject) {
      var x = new XMLHttpRequest();
      x.open('GET', url.href);
      x.responseType = 'arraybuffer';
      x.onload = function () {
        var r = new Response(x.response, {status: 200, headers: {'Content-Type': x.getResponseHeader('Content-Type') || ''}});
        Object.defineProperty(r, 'url', {value: url.href});
        resolve(r);
      };
      x.onerror = function () { reject(new TypeError('not found: ' + url.pathname)); };
      x.send();
    });
  };
})();
)JS";

// Runs in the page after CONFIG is defined. It keeps the player as window.ostrelPlayer, the name
// Play, Stop and CallExternal use in their scripts. The movie always starts by itself, because its
// first frame must run before loaded is reported; without autoplay it is suspended just before
// that. At 24 frames a second the wait is 2000 / 24, about 83 ms, and at least three animation
// frames; a missing rate counts as 12, about 167 ms.
const char kBoot[] = R"JS(
new QWebChannel(qt.webChannelTransport, function (channel) {
  var host = channel.objects.flashHost;
  var player = window.RufflePlayer.newest().createPlayer();
  player.style.width = '100%';
  player.style.height = '100%';
  document.body.appendChild(player);
  window.ostrelPlayer = player;
  var api = player.ruffle();
  api.addFSCommandHandler(function (command, args) {
    host.fscommand(String(command), args == null ? '' : String(args));
    return true;
  });
  // Told once the first frame has run, so the callbacks its script offers
  // are there: Ruffle runs a frame on an animation frame once a frame's time
  // has passed, so two frames' time of animation frames is enough.
  player.addEventListener('loadedmetadata', function () {
    var m = api.metadata || {};
    var wait = 2000 / (m.frameRate > 0 ? m.frameRate : 12), start = null, rounds = 0;
    requestAnimationFrame(function tick(now) {
      if (start === null)
        start = now;
      if (++rounds < 3 || now - start < wait) {
        requestAnimationFrame(tick);
        return;
      }
      if (!CONFIG.play)
        api.suspend();
      host.loaded(m.width | 0, m.height | 0, m.numFrames | 0, m.swfVersion | 0);
    });
  });
  api.load({
    url: CONFIG.movie, allowScriptAccess: true, autoplay: 'on', wmode: CONFIG.wmode,
    backgroundColor: null, preferredRenderer: 'canvas', openUrlMode: 'deny',
    unmuteOverlay: 'hidden', splashScreen: false, contextMenu: 'off', letterbox: 'off', scale: 'showAll',
    polyfills: false, warnOnUnsupportedContent: false, showSwfDownload: false, allowFullscreen: false,
    publicPath: 'ruffle/', logLevel: 'error'
  }).catch(function (e) { host.failed(String((e && e.message) || e)); });
});
)JS";

// Builds the page for one movie. The order of the scripts matters: the fetch shim comes before
// Ruffle so that Ruffle finds the replaced fetch, and CONFIG comes before the boot script that
// reads it.
QByteArray PageFor(const QString& movieName, const FlashPlayerOptions& options)
{
    QJsonObject config;
    // The address is relative to the player's host, and the name is percent-encoded: "a b.swf"
    // becomes "movie/a%20b.swf". Encoding also keeps quotes and angle brackets out of the script
    // text around it.
    config.insert(QStringLiteral("movie"), QStringLiteral("movie/") + QString::fromUtf8(QUrl::toPercentEncoding(movieName)));
    config.insert(QStringLiteral("wmode"), options.transparent ? QStringLiteral("transparent") : QStringLiteral("opaque"));
    config.insert(QStringLiteral("play"), options.autoplay);
    const QByteArray json = QJsonDocument(config).toJson(QJsonDocument::Compact);
    return QByteArray("<!doctype html><html><head><meta charset=\"utf-8\">"
                      "<style>html,body{margin:0;width:100%;height:100%;overflow:hidden;background:transparent}</style>"
                      "<script>") + kFetchShim + "</script><script src=\"ruffle/ruffle.js\"></script></head><body><script>"
                      "var CONFIG=" + json + ";\n" + kBoot + "</script></body></html>";
}

// Ruffle's polyfill turns the page's Flash object into its player: no
// script access, no URL opening, no full screen.
QByteArray WebMoviePage(const WebMoviePath& movie)
{
    // Encoded, the name holds no quote or angle bracket and so cannot end the value attribute it
    // is put into below. Its relative address leads back to the token's host, where WebMovie
    // answers it.
    const QByteArray name = QUrl::toPercentEncoding(QString::fromStdString(movie.movieName));
    return QByteArray("<!doctype html><html><head><meta charset=\"utf-8\">"
                      "<style>html,body{margin:0;width:100%;height:100%;overflow:hidden;background:transparent}"
                      "object,ruffle-object{display:block;width:100%;height:100%}</style><script>") + kFetchShim +
           "</script><script>window.RufflePlayer={config:{autoplay:'on',allowScriptAccess:false,"
           "allowNetworking:'internal',openUrlMode:'deny',wmode:'transparent',backgroundColor:null,"
           "preferredRenderer:'canvas',unmuteOverlay:'hidden',splashScreen:false,contextMenu:'off',letterbox:'off',"
           "polyfills:true,warnOnUnsupportedContent:false,showSwfDownload:false,allowFullscreen:false,"
           "publicPath:'ruffle/',logLevel:'error'}};</script><script src=\"ruffle/ruffle.js\"></script></head><body>"
           "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" width=\"100%\" height=\"100%\">"
           "<param name=\"movie\" value=\"movie/" + name + "\"><param name=\"wmode\" value=\"transparent\">"
           "</object></body></html>";
}

// Reads the script that Qt carries as a resource; it defines the QWebChannel object the boot
// script creates first.
QString ChannelLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Paints nothing on the host window, so where the page is transparent the
// desktop below shows.
class ClearSurface : public QObject {
public:
    using QObject::QObject;
    // Returning true ends the paint event here, so the host widget never gets to draw its
    // background; other events pass.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Paint; }
};

// Plays one movie in its life: Empty, then Loading, then Ready or Failed, with no way back. The
// view is a child of the host's widget, so either the widget or this object may be the first to
// delete it.
class EngineFlashPlayer : public QObject, public IFlashPlayer {
public:
    EngineFlashPlayer(HWND host, const FlashPlayerOptions& options, FlashPlayerSink* sink);
    ~EngineFlashPlayer() override;

    void SetGeometry(const RECT& r) override
    {
        // The view is gone when the host's widget was destroyed first. Right and bottom lie just
        // outside the rectangle, so the differences are the full width and height.
        if (m_view)
            m_view->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    bool Load(const std::u16string& moviePath) override;
    // May be called before the movie has loaded: Run keeps the script until the outcome is known.
    void Play() override { Run(QStringLiteral("ostrelPlayer.ruffle().resume()"), nullptr); }
    void Stop() override { Run(QStringLiteral("ostrelPlayer.ruffle().suspend()"), nullptr); }
    void CallExternal(const std::u16string& name, const std::vector<ScriptValue>& args,
                      std::function<void(const std::u16string&)> done) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Run(const QString& script, std::function<void(const std::u16string&)> done);
    void Loaded(bool ok);

    FlashPlayerOptions m_options;
    // Not owned, and may be null; it is tested before each use.
    FlashPlayerSink* m_sink;
    QPointer<QWebEngineView> m_view;
    QPointer<QWidget> m_surface;
    QPointer<ClearSurface> m_clear; // a child of the surface, gone with it
    // A child of the view and deleted with it; the channel and the bridge hang below the page in
    // turn.
    PlayerPage* m_page = nullptr;
    QString m_site;
    FlashMovieInfo m_info;
    std::u16string m_reason;
    enum class State { Empty, Loading, Ready, Failed } m_state = State::Empty;
    // Scripts asked for before the load's outcome, with their callbacks, in the order asked.
    std::deque<std::pair<QString, std::function<void(const std::u16string&)>>> m_waiting;
    // Set to false by the destructor. Callbacks hold their own copy of the pointer, so they can
    // still read the flag when the player itself no longer exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

EngineFlashPlayer::EngineFlashPlayer(HWND host, const FlashPlayerOptions& options, FlashPlayerSink* sink)
    : m_options(options), m_sink(sink)
{
    InstallSchemeHandler();
    // A handle without a host widget gives a null parent, and the view then becomes a window of
    // its own.
    WindowHost* h = HostOf(host);
    QWidget* parent = h ? h->Widget() : nullptr;
    m_surface = parent;
    // A host window of its own, not shown yet, never takes the focus from
    // the room, and is made see-through (the window system fixes both when
    // the window first shows; changing flags later would hide it).
    const bool ownWindow = parent && parent->isWindow() && !parent->isVisible();
    if (ownWindow) {
        parent->setAttribute(Qt::WA_ShowWithoutActivating);
        parent->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }
    if (parent && options.transparent) {
        // Translucency is asked for only while the host is an unshown top-level window; a child
        // widget or a visible window just loses its opaque painting and its own paint events.
        if (ownWindow)
            parent->setAttribute(Qt::WA_TranslucentBackground);
        parent->setAttribute(Qt::WA_OpaquePaintEvent, false);
        m_clear = new ClearSurface(parent);
        parent->installEventFilter(m_clear);
    }
    m_view = new QWebEngineView(parent);
    // The default profile is the one the scheme handler was installed on; a page with another
    // profile could not load our addresses.
    m_page = new PlayerPage(QWebEngineProfile::defaultProfile(), m_view);
    m_page->setUrlRequestInterceptor(new OwnSchemeOnly(m_page));
    m_page->setBackgroundColor(options.transparent ? Qt::transparent : Qt::black);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setFocusPolicy(Qt::NoFocus);
    // The page's input arrives at a render widget the view makes itself.
    m_view->installEventFilter(this);
    // Covers the child widgets that exist already; those the view makes later are caught in
    // eventFilter.
    for (QObject* child : m_view->children())
        if (child->isWidgetType())
            child->installEventFilter(this);

    auto* channel = new QWebChannel(m_page);
    auto* bridge = new FlashBridge(channel);
    // From the queue: the sink may delete the player while it handles a
    // command, which must not happen inside the channel's delivery.
    bridge->onCommand = [this](const QString& command, const QString& args) {
        // The flag is copied now and tested when the queued call runs, since the player may have
        // been deleted in between. With the view as context, the call is dropped if the view goes
        // first.
        std::shared_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(m_view, [this, alive, command, args] {
            if (*alive && m_sink)
                m_sink->OnFSCommand(command.toStdU16String(), args.toStdU16String());
        }, Qt::QueuedConnection);
    };
    bridge->onLoaded = [this](int width, int height, int frames, int version) {
        // Filled before Loaded, which hands it to the sink.
        m_info = FlashMovieInfo{width, height, frames, version};
        Loaded(true);
    };
    bridge->onFailed = [this](const QString& reason) {
        m_reason = reason.toStdU16String();
        Loaded(false);
    };
    // The boot script looks the bridge up by this name, so both must change together.
    channel->registerObject(QStringLiteral("flashHost"), bridge);
    m_page->setWebChannel(channel, QWebEngineScript::MainWorld);
    QWebEngineScript library;
    library.setName(QStringLiteral("ostrel-flash-channel"));
    // Injected before the page's own scripts run, and into the same world, so that QWebChannel is
    // defined when the boot script needs it.
    library.setInjectionPoint(QWebEngineScript::DocumentCreation);
    library.setWorldId(QWebEngineScript::MainWorld);
    library.setRunsOnSubFrames(false);
    library.setSourceCode(ChannelLibrary());
    m_page->scripts().insert(library);
    // Only a failure counts here. A page that loaded says nothing about the movie; that outcome
    // comes from the bridge.
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_page, [this](bool ok) {
        if (!ok && m_state == State::Loading) {
            m_reason = u"the player page did not load";
            Loaded(false);
        }
    });
    // Nothing takes up the request, so no window opens.
    QObject::connect(m_page, &QWebEnginePage::newWindowRequested, m_page, [](QWebEngineNewWindowRequest&) {});
    if (parent)
        m_view->setGeometry(parent->rect());
    m_view->show();
}

// The flag falls first, so callbacks still under way do nothing. Deleting the view takes the page,
// channel and bridge with it; if the host's widget has already deleted them, the pointers are null
// and the deletes have no effect.
EngineFlashPlayer::~EngineFlashPlayer()
{
    *m_alive = false;
    if (!m_site.isEmpty())
        Sites().erase(m_site);
    if (m_surface && m_clear)
        m_surface->removeEventFilter(m_clear);
    delete m_clear.data();
    delete m_view.data();
}

// True means only that loading has begun; the result comes through OnMovieLoaded. False is
// returned for a missing file and for any second load, also after a failed one.
bool EngineFlashPlayer::Load(const std::u16string& moviePath)
{
    const QFileInfo movie(QString::fromStdString(NativePath(moviePath)));
    if (!movie.isFile() || m_state != State::Empty)
        return false;
    // The number is not reused when a player is deleted, so a new player never shares an origin
    // with an earlier one. The "p" keeps these names apart from the room games' tokens, which
    // begin with "m".
    static int next = 0;
    m_site = QStringLiteral("p%1").arg(++next);
    // The movie's folder as the client names it, so that each of its files
    // is found in the user's layer or the installed folder on its own.
    std::string folder = WideToUtf8(moviePath);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    folder = folder.rfind('/') == std::string::npos ? movie.absolutePath().toStdString() + "/"
                                                    : folder.substr(0, folder.rfind('/') + 1);
    // Must be in place before the load below, since the handler denies a host it does not know.
    Sites()[m_site] = PlayerSite{folder, PageFor(movie.fileName(), m_options), WideToUtf8(m_options.serverUrl)};
    m_state = State::Loading;
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setHost(m_site);
    url.setPath(QStringLiteral("/player.html"));
    m_page->allowed = url;
    m_page->load(url);
    return true;
}

// The first outcome wins. A movie error and a page failure can both be reported, and whatever
// comes after the state has left Loading is ignored.
void EngineFlashPlayer::Loaded(bool ok)
{
    if (m_state != State::Loading)
        return;
    m_state = ok ? State::Ready : State::Failed;
    if (m_sink)
        m_sink->OnMovieLoaded(ok, m_info, m_reason);
    // The state has changed by now, so Run carries out the scripts, or answers them with empty
    // text after a failure, instead of queueing them again.
    while (!m_waiting.empty()) {
        auto [script, done] = std::move(m_waiting.front());
        m_waiting.pop_front();
        Run(script, std::move(done));
    }
}

// Queues the script while the outcome is open, answers with empty text at once if the load failed,
// and otherwise runs it in the page, where the answer arrives later.
void EngineFlashPlayer::Run(const QString& script, std::function<void(const std::u16string&)> done)
{
    if (m_state == State::Empty || m_state == State::Loading) {
        m_waiting.emplace_back(script, std::move(done));
        return;
    }
    if (m_state == State::Failed) {
        if (done)
            done(u"");
        return;
    }
    std::shared_ptr<bool> alive = m_alive;
    // The script must be a single expression, because it is placed after "var r=". A null or
    // undefined result and a thrown error all come back as empty text, so the caller cannot tell
    // them apart.
    m_page->runJavaScript(QStringLiteral("(function(){try{var r=") + script +
                              QStringLiteral(";return r==null?'':String(r);}catch(e){return '';}})()"),
                          QWebEngineScript::MainWorld, [alive, done](const QVariant& v) {
                              if (*alive && done)
                                  done(v.toString().toStdU16String());
                          });
}

// Puts together one call expression for Run: a name and two values become
// callExternalInterface(name,value,value). Before the movie is ready the call waits in the queue
// like any other script.
void EngineFlashPlayer::CallExternal(const std::u16string& name, const std::vector<ScriptValue>& args,
                                     std::function<void(const std::u16string&)> done)
{
    // The name and the values go in as literals, never as script text.
    std::u16string call = u"ostrelPlayer.ruffle().callExternalInterface(" + QuoteScriptText(name);
    for (const ScriptValue& a : args)
        call += u"," + ScriptLiteral(a);
    call += u")";
    Run(QString::fromStdU16String(call), std::move(done));
}

// Watches two kinds of object: the view itself, to learn of new child widgets, and those children,
// whose mouse events go to the sink.
bool EngineFlashPlayer::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_view) {
        // A child that was already given the filter in the constructor is not reported twice,
        // since Qt moves an installed filter instead of adding it again.
        if (e->type() == QEvent::ChildPolished && static_cast<QChildEvent*>(e)->child()->isWidgetType())
            static_cast<QChildEvent*>(e)->child()->installEventFilter(this);
        return false;
    }
    const bool press = e->type() == QEvent::MouseButtonPress &&
                       static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    if ((press || e->type() == QEvent::MouseMove) && m_sink && m_surface) {
        // The position is relative to the child and the sink wants it relative to the host's
        // widget: with the view at 10,20 and the child filling it, a press at 5,5 is reported as
        // 15,25.
        const QPoint p = static_cast<QWidget*>(watched)->mapTo(m_surface, static_cast<QMouseEvent*>(e)->position().toPoint());
        std::shared_ptr<bool> alive = m_alive;
        m_sink->OnPlayerMouse(press ? WM_LBUTTONDOWN : WM_MOUSEMOVE, POINT{p.x(), p.y()});
        // The sink may have deleted the player in its handler, so nothing of this object may be
        // touched any more. The event ends here, because the widget it was meant for went with the
        // view.
        if (!*alive)
            return true;
    }
    // The page still gets the event, so the movie reacts to the mouse as well.
    return false;
}

} // namespace

// Makes the scheme work on the default profile before any player exists, which a frame with a room
// game needs.
void InstallFlashScheme()
{
    InstallSchemeHandler();
}

// The view is created and shown at once but stays without a page until Load is called.
std::unique_ptr<IFlashPlayer> CreateEngineFlashPlayer(HWND host, const FlashPlayerOptions& options,
                                                      FlashPlayerSink* sink)
{
    return std::make_unique<EngineFlashPlayer>(host, options, sink);
}

} // namespace web
