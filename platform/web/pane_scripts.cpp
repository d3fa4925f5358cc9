/*
 * Builds the JavaScript source that web pages run, as UTF-16 text. PaneHelperScript defines
 * window.__ostrelPane, and StepsScript makes the text that calls it. PageControlScript defines
 * window.__skelderKey, and PageControlKeyScript makes the text that calls that. The two sides
 * share nothing but these property names and the one-letter step codes, so a change on one side
 * needs the same change on the other. ExternalShimScript and PageControlScript reach the program
 * over a QWebChannel and queue the page's calls until the channel is up. Step texts, names, URLs
 * and secrets are put in as quoted literals.
 */
#include "pane_scripts.h"

namespace web {

// ExternalShimScript turns each entry into a function of window.external. The spelling here is
// what a page's script has to use, ForbitAuto included, so changing an entry takes the old name
// away from pages. The list is built on the first call and lives until the program ends, so the
// reference stays valid.
const std::vector<std::u16string>& ExternalNames()
{
    static const std::vector<std::u16string> names = {
        u"Menu",  u"SelectUser", u"ShowMenu",   u"Register",        u"Login",          u"VIP",
        u"Allow", u"Refuse",     u"Apply",      u"Watch",           u"ForbitAuto",     u"ShowTempHornDlg",
        u"AllowInviteDDZ",       u"RefuseInviteDDZ", u"Link",       u"EnterRoom"};
    return names;
}

// The check at the top makes a second run in the same window do nothing. Each step runs in its own
// try block, so one that throws still gets an answer and the later steps run. An Append with limit
// 5000 empties a body 5200 high and answers 1; at exactly 5000 it keeps the body and answers 0.
// Reset leaves the stream marked as open, because the next write would otherwise open the document
// once more. scrollEnd asks for a position far beyond the end and lets the browser stop at the
// last line.
std::u16string PaneHelperScript()
{
    // The document stays open: the first write opens it (wiping the empty
    // start document) and later writes append to the same stream.
    return uR"JS((function () {
  if (window.__ostrelPane) return;
  var opened = false;
  function height() { var b = document.body; return b ? b.scrollHeight : 0; }
  function write(html) { if (!opened) { document.open(); opened = true; } document.write(html); }
  // The elements the writer is inside of, innermost first, below the body;
  // null when it writes elsewhere (raw text, the head).
  function openElements() {
    document.write('<template id="__ostrelAt"></template>');
    var m = document.getElementById('__ostrelAt'), names = [], e;
    if (!m) return null;
    for (e = m.parentNode; e && e !== document.body; e = e.parentNode) names.push(e.localName);
    m.parentNode.removeChild(m);
    return e ? names : null;
  }
  // Emptying the body leaves the writer inside the elements a line left
  // open, now out of the document: close them so writing resumes at the
  // body, or start the body afresh under the same head.
  function clear() {
    var b = document.body; if (!b) return false;
    var open = opened ? openElements() : [];
    b.innerHTML = '';
    if (open === null) {
      var head = document.head ? document.head.innerHTML : '';
      document.close(); document.open();
      document.write('<html><head>' + head + '</head><body>');
    } else {
      for (var i = 0; i < open.length; ++i) document.write('</' + open[i] + '>');
    }
    return true;
  }
  // The room game: the chat asks (kPlayRoomGameScript of the chat's Flash
  // line) for the document's last Flash object to play in a frame of the
  // Flash scheme, whose page Ruffle's polyfill fills; the game before goes.
  // Anything but a web address plays nothing.
  var flashId = 'clsid:d27cdb6e-ae6d-11cf-96b8-444553540000';
  function movieOf(o) {
    var ps = o.getElementsByTagName('param');
    for (var i = 0; i < ps.length; ++i) {
      var n = (ps[i].getAttribute('name') || '').toLowerCase();
      if (n === 'movie' || n === 'src') return ps[i].getAttribute('value') || '';
    }
    return o.getAttribute('data') || '';
  }
  function size(v) { v = String(v || '').trim(); return /^[0-9]{1,5}$/.test(v) ? v : '0'; }
  function playRoomGame() {
    var found = null, all = document.getElementsByTagName('object'), i;
    for (i = 0; i < all.length; ++i)
      if ((all[i].getAttribute('classid') || '').replace(/[{}\s]/g, '').toLowerCase() === flashId) found = all[i];
    var old = document.querySelectorAll('iframe[data-ostrel-game]');
    for (i = 0; i < old.length; ++i) old[i].parentNode.removeChild(old[i]);
    if (!found) return;
    var url = movieOf(found);
    if (!/^https?:\/\/[^\/]/i.test(url)) {
      found.parentNode.removeChild(found);
      return;
    }
    var f = document.createElement('iframe');
    f.setAttribute('data-ostrel-game', '1');
    f.setAttribute('sandbox', 'allow-scripts allow-same-origin');
    f.setAttribute('scrolling', 'no');
    f.width = size(found.getAttribute('width'));
    f.height = size(found.getAttribute('height'));
    f.style.border = '0';
    f.style.background = 'transparent';
    f.src = 'ostrel-flash://web/' + encodeURIComponent(url) + '/player.html';
    found.parentNode.replaceChild(f, found);
  }
  Object.defineProperty(window, '__ostrelPlayRoomGame', { value: playRoomGame });
  function scrollEnd() { var h = height(); if (h) window.scrollTo(0, (h + 100) * 1000); }
  Object.defineProperty(window, '__ostrelPane', { value: function (steps) {
    var answers = [];
    for (var i = 0; i < steps.length; ++i) {
      var s = steps[i], cleared = false;
      try {
        switch (s.k) {
        case 'w': write(s.t); break;
        case 'a': if (height() > s.l) cleared = clear(); write(s.t); if (s.s) scrollEnd(); break;
        case 'c': cleared = clear(); break;
        case 'r': document.close(); document.open(); opened = true; break;
        case 'f': var f = window[s.t]; if (typeof f === 'function') f(s.v); break;
        case 's': scrollEnd(); break;
        }
      } catch (e) {}
      answers.push(cleared ? 1 : 0);
    }
    return answers;
  }});
})();)JS";
}

// The shim leaves at once in a frame or when location.href differs from documentUrl. That is a
// plain text comparison, so the URL must come in the encoded form the browser reports. A call made
// before the channel connects goes into early and is replayed in order in the callback that sets
// host, so later calls cannot overtake it. The page gets true straight away, whatever becomes of
// the call, because the channel is asynchronous. Arguments cross as strings: f(7) sends "7".
std::u16string ExternalShimScript(const std::u16string& documentUrl, const std::vector<std::u16string>& names)
{
    std::u16string list;
    // The comma goes before each name but the first: Menu and Login give "Menu","Login".
    for (const std::u16string& n : names)
        list += (list.empty() ? u"" : u",") + QuoteScriptText(n);
    return u"(function () {\n  var documentUrl = " + QuoteScriptText(documentUrl) + u", names = [" + list +
           uR"JS(];
  if (location.href !== documentUrl || window.top !== window) return;
  var host = null, early = [];
  function send(name, args) { if (host) host.call(name, args); else early.push([name, args]); }
  var external = {};
  names.forEach(function (name) {
    external[name] = function () {
      var args = [];
      for (var i = 0; i < arguments.length; ++i) args.push(String(arguments[i]));
      send(name, args);
      return true;
    };
  });
  Object.freeze(external);
  try { Object.defineProperty(window, 'external', { value: external, configurable: false, writable: false }); }
  catch (e) { window.external = external; }
  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) { setTimeout(connect, 5); return; }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      host = channel.objects.external;
      var calls = early; early = null;
      calls.forEach(function (c) { host.call(c[0], c[1]); });
    });
  }
  connect();
})();)JS";
}

std::u16string PageControlKeyScript(const std::u16string& secret)
{
    // The test lets the script do nothing in a document that has no page control. The view runs it
    // when a load ends, by which time PageControlScript has been in the document since its
    // creation.
    return u"if (window.__skelderKey) window.__skelderKey(" + QuoteScriptText(secret) + u");";
}

// Calls need both the channel's host object and the secret, which can come in either order; flush
// runs after each and acts once both are there. It then sets early to null, and from then on send
// calls the host directly. A page that calls OpenUrl('a') while loading leaves ['OpenUrl', ['a']]
// in early, and flush sends it with the secret in front. ActiveXObject passes other program ids to
// the constructor that was there before, or throws when there was none. An object element of
// another class id reads undefined for the control's names.
std::u16string PageControlScript(const std::u16string& channelLibrary)
{
    // The library's text comes right after the function opens, so the QWebChannel that connect
    // uses is the function's own local one.
    return u"(function () {\n" + channelLibrary + uR"JS(
  if (window.top !== window) return;
  var secret = null;
  var names = ['SetPlayUrl', 'AddPlayUrl', 'OpenUrl', 'EnterRoom', 'NotifyClient'];
  var host = null, early = [];
  function flush() {
    if (!host || secret === null) return;
    var calls = early; early = null;
    calls.forEach(function (c) { host.call(secret, c[0], c[1]); });
  }
  function send(name, args) {
    var list = Array.prototype.slice.call(args);
    if (early) early.push([name, list]); else host.call(secret, name, list);
  }
  Object.defineProperty(window, '__skelderKey', {
    value: function (key) { if (secret === null) { secret = String(key); flush(); } }
  });
  function Control() {}
  names.forEach(function (name) {
    Control.prototype[name] = function () { send(name, arguments); };
  });
  var shared = new Control();
  var progIds = ['skelder.execlient', 'skelder.execlient.1'];
  var Previous = window.ActiveXObject;
  function ActiveXObject(progId) {
    if (progIds.indexOf(String(progId).toLowerCase()) >= 0) return new Control();
    if (Previous) return new Previous(progId);
    throw new Error("Automation server can't create object");
  }
  Object.defineProperty(window, 'ActiveXObject', { value: ActiveXObject, writable: true, configurable: true });
  var classId = 'clsid:5b1e7c42-9a3d-4f06-b8e1-2d7c4a90f315';
  function ours(element) {
    var id = element.getAttribute('classid');
    return id !== null && id.replace(/[{}\s]/g, '').toLowerCase() === classId;
  }
  names.forEach(function (name) {
    Object.defineProperty(HTMLObjectElement.prototype, name, {
      configurable: true,
      get: function () { return ours(this) ? shared[name] : undefined; }
    });
  });
  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) { setTimeout(connect, 5); return; }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      host = channel.objects.ExeClient;
      flush();
    });
  }
  connect();
})();)JS";
}

std::u16string StepsScript(const std::vector<PaneStep>& steps)
{
    std::u16string list;
    for (const PaneStep& s : steps) {
        if (!list.empty())
            list += u',';
        switch (s.kind) {
        case PaneStep::Kind::Write: list += u"{\"k\":\"w\",\"t\":" + QuoteScriptText(s.text) + u"}"; break;
        case PaneStep::Kind::Append: {
            // The digits are plain ASCII, so copying them char by char into UTF-16 is enough.
            std::string limit = std::to_string(s.limit);
            list += u"{\"k\":\"a\",\"t\":" + QuoteScriptText(s.text) + u",\"l\":" +
                    std::u16string(limit.begin(), limit.end()) + (s.scroll ? u",\"s\":1}" : u",\"s\":0}");
            break;
        }
        case PaneStep::Kind::Clear: list += u"{\"k\":\"c\"}"; break;
        case PaneStep::Kind::Reset: list += u"{\"k\":\"r\"}"; break;
        // Here t is the name of the function, which the helper looks up on window, and v is its
        // argument as a literal rather than as quoted text.
        case PaneStep::Kind::Call:
            list += u"{\"k\":\"f\",\"t\":" + QuoteScriptText(s.text) + u",\"v\":" + ScriptLiteral(s.arg) + u"}";
            break;
        case PaneStep::Kind::Scroll: list += u"{\"k\":\"s\"}"; break;
        }
    }
    // In a document without the helper the script yields null. EngineView::RunSteps reads that as
    // an empty list and reports no step as cleared.
    return u"window.__ostrelPane ? window.__ostrelPane([" + list + u"]) : null";
}

} // namespace web
