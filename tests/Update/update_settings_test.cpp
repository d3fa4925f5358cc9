/*
 * Checks how ReadUpdateSettings turns ini files in a folder into a server, port, version and
 * program name. Types 1 and 2 read Update.ini, while type 0 takes everything from the first of
 * three files that names a server. VersionText supplies the dotted form.
 */
#include "update_settings.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

TEST(UpdateSettings, VersionWordReadsHighByteFirst)
{
    EXPECT_EQ(VersionText(50397185), u"3.1.0.1");
    EXPECT_EQ(VersionText(0), u"0.0.0.0");
    EXPECT_EQ(VersionText(0xFFFEFDFC), u"255.254.253.252");
}

TEST(UpdateSettings, StageAndGameReadServerAndPortOfUpdateIni)
{
    TempFolder dir;
    dir.write("Update.ini", "[UpdateSrv]\nFtpAddr=10.0.0.7\nPort=9000\nAppName=Other.exe\n");
    UpdateSettings s = ReadUpdateSettings(dir.wide(), 1);
    EXPECT_EQ(s.server, u"10.0.0.7");
    EXPECT_EQ(s.port, 9000);
    // The AppName in the file is not used for this type; the default stays.
    EXPECT_EQ(s.appName, u"Lanmoor.exe");
    dir.write("Update.ini", "[UpdateSrv]\nFtpAddr=10.0.0.7\n");
    EXPECT_EQ(ReadUpdateSettings(dir.wide(), 2).port, 8085);
}

TEST(UpdateSettings, AClientUpdateLooksForItsServerInThreeFiles)
{
    TempFolder dir;
    CreateDirectoryTree(dir.wideFile("Config"));
    dir.write("Server.ini", "[UpdateSrv]\nFtpAddr=3.3.3.3\nVersion=50397185\nAppName=Three.exe\n");
    dir.write("Update.ini", "[UpdateSrv]\nFtpAddr=\nVersion=1\nPort=1\n"); // not the file that names the server
    UpdateSettings s = ReadUpdateSettings(dir.wide(), 0);
    EXPECT_EQ(s.server, u"3.3.3.3");
    EXPECT_EQ(s.versionText, u"3.1.0.1");
    EXPECT_EQ(s.appName, u"Three.exe");
    // Port=1 stands in the file that was passed over, so the default 8085 applies.
    EXPECT_EQ(s.port, 8085);

    dir.write("Config/Update.ini", "[UpdateSrv]\nFtpAddr=2.2.2.2\n");
    s = ReadUpdateSettings(dir.wide(), 0);
    EXPECT_EQ(s.server, u"2.2.2.2");
    EXPECT_EQ(s.versionText, u"0.0.0.0");
    EXPECT_EQ(s.appName, u"Lanmoor.exe");

    dir.write("Update.ini", "[UpdateSrv]\nFtpAddr=1.1.1.1\nVersion=16777216\nAppName=CorvexClient.exe\nPort=81\n");
    s = ReadUpdateSettings(dir.wide(), 0);
    EXPECT_EQ(s.server, u"1.1.1.1");
    EXPECT_EQ(s.port, 81);
    EXPECT_EQ(s.versionText, u"1.0.0.0");
    EXPECT_EQ(s.appName, u"CorvexClient.exe");
}
