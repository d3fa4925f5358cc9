/*
 * Checks how settings are read from and written to the program folder's ini files, above all the
 * encoding each file ends up with. A new or empty file gets the UTF-16 byte-order mark, while a
 * file that already has content keeps its encoding. Reads fall back to the caller's default and
 * are limited in length. The tests write raw bytes through ProgramFolder, call the settings
 * functions, then compare the bytes or the values read back.
 */
#include "program_folder.h"
#include "settings_files.h"

#include <gtest/gtest.h>

using S = CSettingsFiles;

TEST(SettingsFiles, WriteToAMissingFileCreatesItUtf16)
{
    ProgramFolder program;
    ASSERT_TRUE(S::SetIniString(u"Config\\New.ini", u"SETTING", u"Language", u"简体中文"));
    EXPECT_TRUE(program.startsWithMark("Config/New.ini"));
    EXPECT_EQ(S::GetIniString(u"Config\\New.ini", u"SETTING", u"Language", u""), CString(u"简体中文"));
}

TEST(SettingsFiles, WriteKeepsAnExistingAnsiFileAnsi)
{
    ProgramFolder program;
    // Plain bytes without a mark make this an ANSI file; the write below must not turn it into
    // UTF-16.
    program.write("Config/Old.ini", "[SETTING]\r\nVolume=3\r\n");
    ASSERT_TRUE(S::SetIniInt(u"Config\\Old.ini", u"SETTING", u"Volume", -7));
    EXPECT_FALSE(program.startsWithMark("Config/Old.ini"));
    EXPECT_EQ(S::GetIniInt(u"Config\\Old.ini", u"SETTING", u"Volume", 0), -7);
}

TEST(SettingsFiles, AnEmptyFileGetsTheMarkAndOtherFilesAreLeftAlone)
{
    ProgramFolder program;
    program.write("Config/Empty.ini", "");
    program.write("Config/Full.ini", "[A]\r\nb=1\r\n");
    for (const char* name : {"Config/Empty.ini", "Config/Full.ini"}) {
        std::FILE* file = S::CreateUnicodeIniFile(program.folder().wideFile(name));
        ASSERT_NE(file, nullptr) << name;
        // The caller owns the returned file. It is closed before the bytes are compared, so that
        // anything still buffered is written out.
        std::fclose(file);
    }
    EXPECT_EQ(program.read("Config/Empty.ini"), std::string("\xFF\xFE", 2));
    EXPECT_EQ(program.read("Config/Full.ini"), "[A]\r\nb=1\r\n");
}

TEST(SettingsFiles, EnsureCreatesOnlyWhatIsMissingAndFailsQuietlyWithoutTheFolder)
{
    // Passing false leaves out the Config folder, so the first call has nowhere to create the file
    // and must simply return.
    ProgramFolder program(false);
    S::EnsureSettingsFile(u"Config\\Config.ini"); // no Config folder yet
    EXPECT_FALSE(FileExists(program.folder().wideFile("Config/Config.ini")));

    CreateDirectoryPath(program.folder().wide() + u"Config");
    S::EnsureSettingsFile(u"Config\\Config.ini");
    EXPECT_EQ(program.read("Config/Config.ini"), std::string("\xFF\xFE", 2));
}

TEST(SettingsFiles, ReadsAreCutAndMissingKeysGiveTheDefault)
{
    ProgramFolder program;
    // 3000 characters are more than a read returns, so the result is cut to exactly
    // kMaxValueLength.
    program.writeUtf16("Config/Long.ini", u"[S]\nlong=" + std::u16string(3000, u'x') + u"\n");
    EXPECT_EQ(S::GetIniString(u"Config\\Long.ini", u"S", u"long", u"").GetLength(), S::kMaxValueLength);
    EXPECT_EQ(S::GetIniString(u"Config\\Long.ini", u"S", u"missing", u"fallback"), CString(u"fallback"));
    EXPECT_EQ(S::GetIniInt(u"Config\\Missing.ini", u"S", u"missing", 42), 42);
}

TEST(SettingsFiles, ALineBreakInAValueCannotAddKeys)
{
    ProgramFolder program;
    // Each CR and each LF is stored as a space, so the value stays on one line: "site", two
    // spaces, "[LOGININFO]", two spaces and the rest. Otherwise the text would open a section of
    // its own and set UserName.
    S::SetIniString(u"Config\\Config.ini", u"PRATER", u"Info0", u"site\r\n[LOGININFO]\r\nUserName=intruder");
    EXPECT_EQ(S::GetIniString(u"Config\\Config.ini", u"LOGININFO", u"UserName", u""), CString());
    EXPECT_EQ(S::GetIniString(u"Config\\Config.ini", u"PRATER", u"Info0", u""),
              CString(u"site  [LOGININFO]  UserName=intruder"));
}
