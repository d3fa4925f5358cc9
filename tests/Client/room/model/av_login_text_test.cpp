// The AV login text comes from the deployment's Server.ini.
#include "av_login_text.h"

#include "paths.h"
#include "profile.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

TEST(AvLoginText, ServerIniSetsItAndTheDefaultStands)
{
    TempFolder folder;
    SetAppPathOverride(folder.wide());
    // The folder holds no file yet, so the default has to come back. The later checks read the
    // same path after a write, so a value kept from this first call would fail them.
    EXPECT_EQ(GetAVLoginText(), CString(u"qpzx")) << "no Server.ini";
    const CString ini = folder.wideFile("Server.ini");
    WritePrivateProfileStringW(u"Security", u"AVLoginText", u"wxyz", ini);
    EXPECT_EQ(GetAVLoginText(), CString(u"wxyz"));
    WritePrivateProfileStringW(u"Security", u"AVLoginText", u"", ini);
    EXPECT_EQ(GetAVLoginText(), CString(u"qpzx")) << "an empty value";
    SetAppPathOverride(u"");
}
