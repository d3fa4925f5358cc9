/*
 * Builds the authorize address that the social sign-in popup opens. Load gathers the ids and
 * hosts, each with a built-in fallback, and SignInAddress joins them with the partner and client
 * ids into one query.
 */
#include "sign_in_links.h"

#include "settings_files.h"

namespace {

constexpr const char16_t* kDiy = u"diy.ini";
constexpr const char16_t* kFakeWebHost = u"127.0.0.1:8080";

CString Other(const char16_t* key, const CString& fallback)
{
    return CSettingsFiles::GetIniString(kDiy, u"OTHERS", key, fallback);
}

} // namespace

SignInSettings SignInSettings::Load()
{
    const CString local = CString(u"http://") + kFakeWebHost;
    SignInSettings settings;
    settings.QQAppId = Other(u"QQAppId", u"101000001");
    settings.WeiboAppKey = Other(u"WeiboAppKey", u"3000000001");
    settings.QQAuthorizeHost = Other(u"QQAuthorizeHost", local);
    settings.WeiboAuthorizeHost = Other(u"WeiboAuthorizeHost", local);
    // This host carries no scheme, unlike the two above, because SignInAddress writes the scheme
    // of the redirect address itself.
    settings.CallbackHost = Other(u"SnsCallbackHost", kFakeWebHost);
    return settings;
}

CString SignInAddress(SignInKind kind, const SignInSettings& settings, int partnerId, int clientId)
{
    // Partner 3 and client 25 give "&state=Qz_3_25", which ends the address for both networks.
    const CString state(FormatText(u"&state=Qz_%d_%d", partnerId, clientId));
    if (kind == SignInKind::QQ)
        return settings.QQAuthorizeHost + u"/oauth2.0/authorize?response_type=code&client_id=" + settings.QQAppId +
               u"&redirect_uri=http://" + settings.CallbackHost + u"/sns/qqBack.jsp" + state;
    return settings.WeiboAuthorizeHost + u"/oauth2/authorize?forcelogin=true&client_id=" + settings.WeiboAppKey +
           u"&redirect_uri=http://" + settings.CallbackHost + u"/sns/sinaCallback.jsp" + state;
}
