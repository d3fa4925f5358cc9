// The QQ and Weibo authorize addresses of the social sign-in popup. The
// application ids, the two authorize hosts (each with its scheme) and the
// host of the community's callback pages are deployment settings of diy.ini
// [OTHERS]; the defaults point at the community server on this machine.
#pragma once

#include "cstring.h"

struct SignInSettings {
    CString QQAppId;
    CString WeiboAppKey;
    CString QQAuthorizeHost;    // "https://…" as deployed
    CString WeiboAuthorizeHost; // the Weibo API host, with its scheme
    CString CallbackHost;       // the community web host of the callback pages

    // diy.ini [OTHERS] QQAppId, WeiboAppKey, QQAuthorizeHost,
    // WeiboAuthorizeHost, SnsCallbackHost.
    static SignInSettings Load();
};

enum class SignInKind { QQ = 0, Weibo = 1 };

// The network's authorize address; the state is "Qz_<partner id>_<client
// id>", and the redirect address goes unencoded, as the callback pages read
// them.
CString SignInAddress(SignInKind kind, const SignInSettings& settings, int partnerId, int clientId);
