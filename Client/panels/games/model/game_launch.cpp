/*
 * Decides what a click on a game leads to, and builds the XML calls that carry user data to a
 * movie. The decision depends on its arguments alone and leaves the action to the caller. Both
 * calls share one builder, which escapes the argument but not the function name.
 */
#include "game_launch.h"

#include "format_text.h"

GameLaunch DecideGameLaunch(LONG clickedId, const GameEntry* game, bool guest, bool downloadDone)
{
    if (clickedId <= 0)
        return GameLaunch::Nothing;
    if (guest)
        return GameLaunch::Login;
    // Tested after the guest case, so a guest clicking an id without an entry still gets the
    // login.
    if (!game)
        return GameLaunch::Nothing;
    switch (game->type) {
    case 0: return GameLaunch::WebDialog;
    case 1: return downloadDone ? GameLaunch::FlashHost : GameLaunch::MissingDownload;
    case 2: return downloadDone ? GameLaunch::FlashDialog : GameLaunch::MissingDownload;
    case 3: return GameLaunch::MainWindow;
    default: return GameLaunch::Nothing;
    }
}

namespace {

CString XmlEscaped(const CString& text)
{
    std::u16string out;
    // One pass over the source keeps the ampersands of inserted entities from being escaped again.
    for (char16_t c : text.str()) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&apos;"; break;
        default: out += c;
        }
    }
    return CString(out);
}

CString StringInvoke(const char16_t* name, const CString& argument)
{
    return CString(u"<invoke name=\"") + name + u"\"><arguments><string>" + XmlEscaped(argument) +
           u"</string></arguments></invoke>";
}

} // namespace

CString CallMeInvoke(LONG userId, LONG level, int partnerId, const CString& sign)
{
    // The sign is appended after formatting, so a percent sign in it is not taken for a format.
    const CString pairs =
        CString(FormatText(u"userid=%d&level=%d&parterid=%d&sign=", static_cast<int>(userId), static_cast<int>(level),
                           partnerId)) +
        sign;
    return StringInvoke(u"CallMeFromApplication", pairs);
}

CString GetSignInvoke(const CString& sign) { return StringInvoke(u"getSign", sign); }
