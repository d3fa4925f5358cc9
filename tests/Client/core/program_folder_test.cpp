// The default program folder that the build copies into build/bin: every
// file loads, is UTF-16 with the byte-order mark, and the language file
// holds every text the client looks up.
#include "global_data.h"
#include "language_table.h"
#include "paths.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// googletest builds a new fixture object for each test, so m_program exists before SetUp() runs
// and is torn down after the test body. A test works on its own copy and leaves the shipped files
// as they are.
class ShippedProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recursive option brings over the Config and Language subfolders; without it the
        // files below the top level would stay behind. ProgramFolder's constructor has already
        // made Config, so the copy merges into an existing folder, and overwrite_existing replaces
        // a file of the same name instead of failing.
        std::filesystem::copy(OSTREL_PROGRAMDATA_DIR, m_program.folder().path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    ProgramFolder m_program;
};

} // namespace

TEST_F(ShippedProgramFolder, EveryFileIsUtf16WithTheMark)
{
    // The check looks at the first two bytes, FF FE, and not at the rest of the text. The name is
    // added to the message because the loop would otherwise not show which file failed.
    for (const char* name : {"diy.ini", "Server.ini", "Update.ini", "Channal.ini", "Config/Config.ini",
                             "Language/cn_simple.ini"})
        EXPECT_TRUE(m_program.startsWithMark(name)) << name;
}

TEST_F(ShippedProgramFolder, PointsTheClientAtTheLocalCommunityServer)
{
    CGlobalData data;
    // The values below are those of the shipped settings files, so a change to the defaults there
    // has to be made here as well.
    data.LoadAll();
    EXPECT_EQ(data.GetPartnerId(), 1);
    EXPECT_EQ(data.LoginUrl, CString(u"127.0.0.1"));
    EXPECT_EQ(data.HomePage, CString(u"http://127.0.0.1:8080"));
    EXPECT_EQ(data.Ad2, CString(u"http://127.0.0.1:8080/ad/hall.aspx?parterid=1"));
    // These keys are read straight from the file with an empty default, so a missing key compares
    // as empty text and fails the test.
    EXPECT_EQ(CSettingsFiles::GetIniString(u"Server.ini", u"LoginSrv", u"SrvList0", u""),
              CString(u"本地服务器(127.0.0.1)"));
    EXPECT_EQ(CSettingsFiles::GetIniString(u"Server.ini", u"Security", u"CipherKey", u""), CString(u"mopquilt"));
    EXPECT_EQ(data.Language, CString(u"简体中文"));
}

TEST_F(ShippedProgramFolder, TheLanguageFileHoldsEveryTextTheClientLooksUp)
{
    CLanguageTable table;
    table.EnumLanguages();
    // The list must hold exactly this one name. The assertion stops the test here, because the
    // lookups below mean nothing without that language.
    ASSERT_EQ(table.GetDisplayNames(), std::vector<CString>{u"简体中文"});
    EXPECT_EQ(table.GetDefaultIndex(), 0);
    // The language is chosen by its display name, the same text that GetDisplayNames() returned,
    // and not by a file name.
    table.SelectLanguage(u"简体中文");

    // Pairs of a section and the keys looked up in it. A key the client starts to use is covered
    // here once it is added to its section.
    const std::pair<const char16_t*, std::vector<const char16_t*>> wanted[] = {
        {u"STRINGS",
         {u"IDS_BUTTON_OK", u"IDS_BUTTON_CANCEL", u"IDS_BUTTON_CLOSE", u"IDS_BUTTON_MINSIZE", u"IDS_BUTTON_MAXSIZE",
          u"IDS_BUTTON_RESTORE", u"IDS_BUTTON_SETTING", u"IDS_BUTTON_UPDATE", u"IDS_BUTTON_LOGIN",
          u"IDS_BUTTON_REGISTER", u"IDS_BUTTON_UNREGISTER", u"IDS_BUTTON_USERCENTER", u"IDS_CHECK_AUTOSAVE",
          u"IDS_CHECK_AUTOLOGIN", u"IDS_STATIC_LOGININFO", u"IDS_STATIC_NAME", u"IDS_STATIC_PASSWORD",
          u"IDS_CLICK_UPDATE", u"IDS_COLOR_SELECT_TITLE", u"IDS_COLOR_STATIC_NAME", u"IDS_COLOR_DEFAULT",
          u"IDS_CORVINA", u"IDS_HALL_NAME", u"IDS_STATE_COLOR", u"IDS_VERSION", u"IDS_WEBSITE", u"IDS_TIP_TITLE",
          u"IDS_LOGIN_TRYING", u"IDS_LOGIN_SUCCEED", u"IDS_UPDATE_VERSION", u"IDS_ZW_PLAYER",
          u"IDS_LISTSHOW_NORMAL", u"IDS_LISTBOX_NORMAL", u"IDS_LISTSHOW_LOGIN", u"IDS_LISTBOX_LOGIN",
          u"IDS_LISTSHOW_ROOM", u"IDS_LISTBOX_ROOM", u"IDS_LISTSHOW_SPEED", u"IDS_LISTBOX_SPEED",
          u"IDS_LISTSHOW_VIDEO", u"IDS_LISTBOX_VIDEO", u"IDS_LISTSHOW_USER", u"IDS_LISTBOX_USER",
          u"IDS_USER_TAG_DOTMONEY", u"IDS_USER_TAG_EXP", u"IDS_USER_SYSMANAGER", u"IDS_USER_AREAMANAGER",
          u"IDS_USER_SYSAELLER", u"IDS_USER_STAR1SPEAKER", u"IDS_USER_STAR2SPEAKER", u"IDS_USER_STAR3SPEAKER",
          u"IDS_USER_STAR4SPEAKER", u"IDS_USER_VIP1", u"IDS_USER_VIP2", u"IDS_USER_VIP3", u"IDS_USER_VIP4",
          u"IDS_USER_VIP5", u"IDS_USER_VIP6", u"IDS_USER_VIP7"}},
        {u"TIPS",
         {u"IDS_LOGIN_FAILED", u"IDS_LOGIN_NOUSER", u"IDS_LOGIN_PASSERROR", u"IDS_USERNAME_EMPTY",
          u"IDS_PASSWORD_EMPTY", u"IDS_LAST_VERSION", u"IDS_ERROR_CREATE_WINDOW", u"IDS_BUTTON_CANCELTOP",
          u"IDS_BUTTON_DLGTOCLIENT"}},
        {u"MENUS",
         {u"ID_MAIN_FRAME", u"ID_MAIN_COMMEND", u"ID_MAIN_SETTING", u"ID_MAIN_UPDATE", u"ID_MAIN_ABOUT",
          u"ID_MAIN_SKIN_COLOR", u"ID_MAIN_QUIT"}},
        {u"DIALOGS",
         {u"IDS_105_TITLE", u"IDS_105_5032", u"IDS_105_5033", u"IDS_105_5034", u"IDS_105_5035", u"IDS_106_TITLE",
          u"IDS_107_TITLE", u"IDS_107_5028", u"IDS_107_5030", u"IDS_107_5031", u"IDS_114_TITLE", u"IDS_114_5002",
          u"IDS_117_TITLE", u"IDS_277_TITLE", u"IDS_277_5045", u"IDS_277_5061", u"IDS_277_5046", u"IDS_277_5047",
          u"IDS_277_5065", u"IDS_277_5052", u"IDS_277_5049", u"IDS_277_5050", u"IDS_277_5051"}},
    };
    // An empty text counts as missing. EXPECT lets the loops run on after a failure, so one run
    // names all the gaps, with section and key converted to UTF-8 for the message.
    for (const auto& [section, keys] : wanted)
        for (const char16_t* key : keys)
            EXPECT_FALSE(table.GetString(section, key).IsEmpty()) << WideToUtf8(section) << " " << WideToUtf8(key);
    // Two exact texts show that the Chinese is decoded properly, which the check for non-empty
    // texts above would not notice.
    EXPECT_EQ(table.GetString(u"STRINGS", u"IDS_BUTTON_OK"), CString(u"确定"));
    EXPECT_EQ(table.GetString(u"DIALOGS", u"IDS_277_5047"), CString(u"小喇叭：需要消耗500点券"));
}
