/*
 * Reads the setting, cut to 63 units, with the default for a missing or empty value.
 */
#include "av_login_text.h"

#include "paths.h"
#include "profile.h"

CString GetAVLoginText()
{
    char16_t value[64] = {};
    GetPrivateProfileStringW(u"Security", u"AVLoginText", kDefaultAVLoginText, value, 64, GetAppPath() + u"Server.ini");
    return value[0] ? CString(value) : CString(kDefaultAVLoginText);
}
