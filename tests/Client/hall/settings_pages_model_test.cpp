/*
 * Checks the logic behind the settings pages without opening any window. For the normal and room
 * pages, From copies the current values out of the global data and Apply stores those that differ,
 * returning 0 when there was no difference. Device choices go straight to the settings file. The
 * login page works on the saved accounts instead: its fixture writes two of them, loads the model
 * and lets each test apply a name, a password and two switches.
 */
#include "cstring_print.h"
#include "global_data.h"
#include "program_folder.h"
#include "settings_files.h"
#include "settings_pages_model.h"
#include "text_scramble.h"

#include <gtest/gtest.h>

namespace {

using S = CSettingsFiles;
constexpr const char16_t* kFile = CSettingsFiles::kMainFile;

// The fallback "(none)" keeps a missing key apart from one stored with an empty value.
CString Login(const char16_t* key) { return S::GetIniString(kFile, u"LOGININFO", key, u"(none)"); }

TEST(NormalSettingsPage, OnlyAChangeIsStoredAndReported)
{
    CGlobalData data;
    NormalPageValues values = NormalPageValues::From(data);
    EXPECT_EQ(values.Apply(data), 0);
    values.moneyNoticeNum = data.MoneyNoticeNum + 1;
    EXPECT_EQ(values.Apply(data), 1);
    EXPECT_EQ(data.MoneyNoticeNum, values.moneyNoticeNum);
    values.runStartup = !data.RunStartup;
    // The money value was stored by the Apply before, so the 1 comes from runStartup alone.
    EXPECT_EQ(values.Apply(data), 1);
    EXPECT_EQ(data.RunStartup, values.runStartup);
    EXPECT_EQ(values.Apply(data), 0);
}

TEST(RoomSettingsPage, EachOfTheNineValuesCounts)
{
    CGlobalData data;
    RoomPageValues values = RoomPageValues::From(data);
    EXPECT_EQ(values.Apply(data), 0);
    // Pointers to members let one loop change each value in turn. A new value on this page needs
    // its own entry here to be covered.
    int RoomPageValues::*fields[] = {&RoomPageValues::publishChatMsg, &RoomPageValues::privateChatMsg,
                                     &RoomPageValues::inviteMsg,      &RoomPageValues::vipInOutMsg2,
                                     &RoomPageValues::noHornSound,    &RoomPageValues::noStageMsg2,
                                     &RoomPageValues::noFlashMsg,     &RoomPageValues::noCaiTiaoMsg,
                                     &RoomPageValues::roomMode};
    for (auto field : fields) {
        // The previous round's change is already in data, so a new copy differs from it in exactly
        // one value.
        RoomPageValues changed = RoomPageValues::From(data);
        changed.*field += 1;
        EXPECT_EQ(changed.Apply(data), 1);
        EXPECT_EQ(RoomPageValues::From(data).*field, changed.*field);
    }
    EXPECT_EQ(ApplyNetworkLine(data, data.NetworkArea), 0);
    EXPECT_EQ(ApplyNetworkLine(data, 2), 1);
    EXPECT_EQ(data.NetworkArea, 2);
}

TEST(DeviceSettingsPage, AChosenDeviceIsWrittenAtOnce)
{
    // Not used by name, but it has to live through the test: it decides which folder the settings
    // file is read from and written to.
    ProgramFolder folder;
    CGlobalData data;
    SelectMicrophone(data, 3);
    SelectCamera(data, 2);
    EXPECT_EQ(S::GetIniInt(kFile, u"SETTING", u"SelectMike", 0), 3);
    EXPECT_EQ(S::GetIniInt(kFile, u"SETTING", u"SelectVideo", 0), 2);
    // 0 means that no device was chosen yet and stands for the first one; other numbers pass
    // unchanged.
    EXPECT_EQ(DeviceToSelect(0), 1);
    EXPECT_EQ(DeviceToSelect(4), 4);
}

class LoginSettingsPage : public testing::Test {
protected:
    void SetUp() override
    {
        S::SetIniInt(kFile, u"LOGININFO", u"UserCount", 2);
        S::SetIniInt(kFile, u"LOGININFO", u"UserIndex", 1);
        S::SetIniString(kFile, u"LOGININFO", u"UserName", u"first");
        S::SetIniString(kFile, u"LOGININFO", u"Password", ScrambleText(u"one", 1));
        S::SetIniInt(kFile, u"LOGININFO", u"AutoSave", 1);
        S::SetIniString(kFile, u"LOGININFO", u"UserName1", u"second");
        S::SetIniString(kFile, u"LOGININFO", u"Password1", ScrambleText(u"two", 1));
        S::SetIniInt(kFile, u"LOGININFO", u"AutoSave1", 1);
        // Load comes last because the model has to see the finished section. UserIndex 1 makes
        // "second" the current account.
        model.Load();
    }
    ProgramFolder folder;
    CLoginPageModel model;
};

TEST_F(LoginSettingsPage, ReadsTheAccountsWithTheCurrentOne)
{
    ASSERT_EQ(model.Accounts().size(), 2u);
    EXPECT_EQ(model.Current().name, CString(u"second"));
    EXPECT_EQ(model.Current().password, CString(u"two"));
    EXPECT_EQ(model.Find(u"first")->password, CString(u"one"));
    // Names are compared with their letter case, and an unknown name gives nullptr.
    EXPECT_EQ(model.Find(u"First"), nullptr);
}

TEST_F(LoginSettingsPage, AutomaticLoginForASavedAccountIsWrittenAndReported)
{
    // The arguments are name, password, remember-password and automatic login. The result 1
    // reports the automatic login and not the writing as such: the tests below get 0 although the
    // file changes.
    EXPECT_EQ(model.Apply(u"first", u"one", 1, 1), 1);
    EXPECT_EQ(Login(u"AutoLogin"), CString(u"1"));
    // The applied account becomes the current one, from 1 to 0, while the count stays because the
    // name was already saved.
    EXPECT_EQ(Login(u"UserIndex"), CString(u"0"));
    EXPECT_EQ(Login(u"UserCount"), CString(u"2"));
    // The same values again write nothing and report nothing.
    EXPECT_EQ(model.Apply(u"first", u"one", 1, 1), 0);
}

TEST_F(LoginSettingsPage, ANewNameTakesTheNextNumberAndIsANameAccount)
{
    EXPECT_EQ(model.Apply(u"third", u"pw3", 1, 0), 0);
    EXPECT_EQ(Login(u"UserCount"), CString(u"3"));
    // The new account gets the old count as its number, 2, and is made current.
    EXPECT_EQ(Login(u"UserIndex"), CString(u"2"));
    EXPECT_EQ(Login(u"UserName2"), CString(u"third"));
    EXPECT_EQ(ScrambleText(Login(u"Password2"), 0), CString(u"pw3"));
    EXPECT_EQ(Login(u"LoginWithId2"), CString(u"0"));
}

TEST_F(LoginSettingsPage, APasswordNotToBeRememberedIsNotKept)
{
    EXPECT_EQ(model.Apply(u"second", u"two", 0, 0), 0);
    // An empty string and not "(none)": the key stays in the file with its value cleared.
    EXPECT_EQ(Login(u"Password1"), CString());
    EXPECT_EQ(Login(u"AutoSave1"), CString(u"0"));
    // Without a name or a password nothing is written.
    EXPECT_EQ(model.Apply(u"", u"x", 1, 1), 0);
    EXPECT_EQ(model.Apply(u"fourth", u"", 1, 1), 0);
    // Had "fourth" been added without its password, the count would now be 3.
    EXPECT_EQ(Login(u"UserCount"), CString(u"2"));
}

} // namespace
