/*
 * Checks how CGlobalData loads its settings from the ini files, corrects bad values and saves them
 * again. A test sets up a ProgramFolder, often writes ini files into it, and then builds a
 * CGlobalData and calls LoadAll, mostly through StartClient. What was saved is checked by a second
 * load, by reading single keys or by looking at the file. Where the screen size or the theme
 * matters, a FakeUiServices must be in place before the load.
 */
#include "autostart.h"
#include "fake_ui_services.h"
#include "global_data.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

// Acts as one program start: a new object followed by LoadAll. Files and services the load depends
// on must be ready before the call, and a second call shows what survived on disk.
std::unique_ptr<CGlobalData> StartClient()
{
    auto data = std::make_unique<CGlobalData>();
    data->LoadAll();
    return data;
}

// Turns the fixed character array into a CString so that tests compare the text and not array
// addresses.
CString Face(const TextFormat& format)
{
    return CString(format.font.lfFaceName);
}

// Names an int field through a pointer to member, so one table can both set the fields and check
// them. The name is there for the failure message.
struct IntSetting {
    const char* name;
    int CGlobalData::*member;
    int expected;
};

} // namespace

TEST(GlobalDataSettings, AFreshProgramFolderTakesEveryDefault)
{
    // The global data object is built before start-up creates the folders.
    ProgramFolder program(false);
    // The object is deliberately built while the Config folder is still missing; only LoadAll,
    // after the folder is made, is expected to find it.
    auto data = std::make_unique<CGlobalData>();
    CreateDirectoryPath(program.folder().wide() + u"Config");
    data->LoadAll();

    const IntSetting defaults[] = {
        {"OnTheTop", &CGlobalData::OnTheTop, 0},
        {"Maxsize", &CGlobalData::Maxsize, 0},
        {"RunStartup", &CGlobalData::RunStartup, 0},
        {"NetworkArea", &CGlobalData::NetworkArea, 0},
        {"MoneyNoticeNum", &CGlobalData::MoneyNoticeNum, 1000000},
        {"MoneyNoticeAble", &CGlobalData::MoneyNoticeAble, 1},
        {"MikeDownNoticeAble", &CGlobalData::MikeDownNoticeAble, 1},
        {"FrameColor (from diy.ini)", &CGlobalData::FrameColor, 0},
        {"DefaultColor", &CGlobalData::DefaultColor, 1},
        {"ROOMMODE", &CGlobalData::ROOMMODE, 0},
        {"FRISTSELECT", &CGlobalData::FRISTSELECT, 0},
        {"NEEDSHOWUPDATE", &CGlobalData::NEEDSHOWUPDATE, 0},
        {"DelCache", &CGlobalData::DelCache, 0},
        {"SelectVideo", &CGlobalData::SelectVideo, 0},
        {"SelectMike", &CGlobalData::SelectMike, 0},
        {"Mute", &CGlobalData::Mute, 0},
        {"Volume", &CGlobalData::Volume, 100},
        {"PopTipMsg", &CGlobalData::PopTipMsg, 1},
        {"FirstGotoItem", &CGlobalData::FirstGotoItem, 0},
        {"DefaultHotkey", &CGlobalData::DefaultHotkey, 0},
        {"HotkeyValue", &CGlobalData::HotkeyValue, 0},
        {"DefaultChannel", &CGlobalData::DefaultChannel, 0},
        {"MsnShareMsg", &CGlobalData::MsnShareMsg, 1},
        {"SpeedMode", &CGlobalData::SpeedMode, 0},
        {"PrivateChatMsg", &CGlobalData::PrivateChatMsg, 1},
        {"PublishChatMsg", &CGlobalData::PublishChatMsg, 1},
        {"InviteMsg", &CGlobalData::InviteMsg, 1},
        {"VipInOutMsg2", &CGlobalData::VipInOutMsg2, 0},
        {"NoHornSound", &CGlobalData::NoHornSound, 0},
        {"NoStageMsg2", &CGlobalData::NoStageMsg2, 1},
        {"CloseSorvaneOne", &CGlobalData::CloseSorvaneOne, 0},
        {"CloseSorvaneTwo", &CGlobalData::CloseSorvaneTwo, 1},
        {"NoCaiTiaoMsg", &CGlobalData::NoCaiTiaoMsg, 0},
        {"NoFlashMsg", &CGlobalData::NoFlashMsg, 0},
        {"NoChargeMsg", &CGlobalData::NoChargeMsg, 0},
        {"NSELCOLORWORD", &CGlobalData::NSELCOLORWORD, -1},
        {"AutoAnswerStatus", &CGlobalData::AutoAnswerStatus, 0},
        {"PartnerSiteCount", &CGlobalData::PartnerSiteCount, 0},
    };
    // The pointer is dereferenced first because std::unique_ptr offers no ->* operator.
    for (const IntSetting& setting : defaults)
        EXPECT_EQ((*data).*setting.member, setting.expected) << setting.name;

    EXPECT_EQ(data->FrameRect.left, 0);
    EXPECT_EQ(data->FrameRect.top, 0);
    EXPECT_EQ(data->FrameRect.right, 1021);
    EXPECT_EQ(data->FrameRect.bottom, 736);
    EXPECT_TRUE(data->Language.IsEmpty());
    EXPECT_EQ(data->ChatTextFormat.font.lfHeight, 14);
    EXPECT_EQ(Face(data->ChatTextFormat), CString(u"宋体"));
    EXPECT_EQ(Face(data->HornTextFormat), CString(u"宋体"));
    // The size is asserted, not just expected, because the lines below index into the list and
    // must not run on a shorter one.
    ASSERT_EQ(data->QuickWords.size(), 15u);
    EXPECT_EQ(data->QuickWords[0], CString(u"Hello，大家好！"));
    EXPECT_EQ(data->QuickWords[8], CString(u"请您先注册用户，再进入房间，就可以和您心仪的女孩子聊天了"));
    // The list has 15 places: the text at index 8 is checked above, and the places at 9 and 14
    // must be present but empty.
    EXPECT_TRUE(data->QuickWords[9].IsEmpty() && data->QuickWords[14].IsEmpty());
    ASSERT_EQ(data->MessageFilterLabels.size(), 8u);
    EXPECT_EQ(data->MessageFilterLabels[7], CString(u"屏蔽公屏的充值信息"));
    ASSERT_EQ(data->PresetAutoAnswers.size(), 6u);
    EXPECT_EQ(data->PresetAutoAnswers[2], CString(u"我去后山和黑山老妖商量吃唐僧的事，有事回来再说"));
    EXPECT_EQ(data->TempPath, program.folder().wide() + u"Temporary");
    EXPECT_TRUE(DirectoryExists(data->TempPath));

    data->SaveAll();
    EXPECT_TRUE(program.startsWithMark("Config/Config.ini"));
}

TEST(GlobalDataSettings, ASecondStartReadsBackWhatTheFirstSaved)
{
    ProgramFolder program;
    // Each value here differs from the default checked in the test above, so a field that was
    // never written or never read back would show up. For example Volume is 35 and not 100, and
    // CloseSorvaneTwo is 0 and not 1.
    const IntSetting saved[] = {
        {"OnTheTop", &CGlobalData::OnTheTop, 1},
        {"Maxsize", &CGlobalData::Maxsize, 1},
        {"RunStartup", &CGlobalData::RunStartup, 1},
        {"NetworkArea", &CGlobalData::NetworkArea, 2},
        {"MoneyNoticeNum", &CGlobalData::MoneyNoticeNum, 777},
        {"MoneyNoticeAble", &CGlobalData::MoneyNoticeAble, 0},
        {"MikeDownNoticeAble", &CGlobalData::MikeDownNoticeAble, 0},
        {"FrameColor", &CGlobalData::FrameColor, 0x3DADF5},
        {"DefaultColor", &CGlobalData::DefaultColor, 0},
        {"ROOMMODE", &CGlobalData::ROOMMODE, 2},
        {"FRISTSELECT", &CGlobalData::FRISTSELECT, 1},
        {"NEEDSHOWUPDATE", &CGlobalData::NEEDSHOWUPDATE, 1},
        {"Mute", &CGlobalData::Mute, 1},
        {"Volume", &CGlobalData::Volume, 35},
        {"PopTipMsg", &CGlobalData::PopTipMsg, 0},
        {"FirstGotoItem", &CGlobalData::FirstGotoItem, 4},
        {"DefaultHotkey", &CGlobalData::DefaultHotkey, 1},
        {"HotkeyValue", &CGlobalData::HotkeyValue, 0x60056},
        {"DefaultChannel", &CGlobalData::DefaultChannel, 9},
        {"MsnShareMsg", &CGlobalData::MsnShareMsg, 0},
        {"SpeedMode", &CGlobalData::SpeedMode, 3},
        {"PrivateChatMsg", &CGlobalData::PrivateChatMsg, 0},
        {"PublishChatMsg", &CGlobalData::PublishChatMsg, 0},
        {"InviteMsg", &CGlobalData::InviteMsg, 0},
        {"VipInOutMsg2", &CGlobalData::VipInOutMsg2, 1},
        {"NoHornSound", &CGlobalData::NoHornSound, 1},
        {"NoStageMsg2", &CGlobalData::NoStageMsg2, 0},
        {"CloseSorvaneOne", &CGlobalData::CloseSorvaneOne, 1},
        {"CloseSorvaneTwo", &CGlobalData::CloseSorvaneTwo, 0},
        {"NoCaiTiaoMsg", &CGlobalData::NoCaiTiaoMsg, 1},
        {"NoFlashMsg", &CGlobalData::NoFlashMsg, 1},
        {"NoChargeMsg", &CGlobalData::NoChargeMsg, 1},
        {"NSELCOLORWORD", &CGlobalData::NSELCOLORWORD, 5},
        {"AutoAnswerStatus", &CGlobalData::AutoAnswerStatus, 1},
    };
    {
        // The first object lives only in this block. It is destroyed before the second start, so
        // the values compared below can only have come through the files.
        auto first = StartClient();
        for (const IntSetting& setting : saved)
            (*first).*setting.member = setting.expected;
        // This is 1100 by 800, above the smallest size of 1021 by 736, so loading has no reason to
        // alter it.
        first->FrameRect = {10, 20, 1110, 820};
        first->Language = u"简体中文";
        first->AutoAnswerText = u"我去吃饭了，一会儿再联系";
        // Replaces the default words with 15 empty ones and sets a single word. After the reload
        // word 0 must be empty, which shows that the defaults were not mixed back in.
        first->QuickWords = std::vector<CString>(15);
        first->QuickWords[3] = u"自定义";
        first->ChatTextFormat.color = RGB(1, 2, 3);
        // A negative height is a valid font height and must keep its sign; -20 also lies inside
        // the limits of -32 and 32.
        first->ChatTextFormat.font.lfHeight = -20;
        first->ChatTextFormat.font.lfWeight = 700;
        first->ChatTextFormat.font.lfItalic = 1;
        first->ChatTextFormat.font.lfCharSet = 134;
        WideCopy(first->ChatTextFormat.font.lfFaceName, LF_FACESIZE, u"黑体");
        first->HornTextFormat.font.lfUnderline = 1;
        first->PartnerSiteCount = 2;
        first->PartnerSites[0] = {7, u"七号站"};
        first->PartnerSites[1] = {9, u"Nine"};
        first->SaveAll();
        // The narrower save methods run after SaveAll on the same object. The checks see only the
        // combined result, so they do not tell which call wrote a given value.
        first->SaveSettingFlags();
        first->SaveStartup();
        // The colour flag is passed as an argument here; it has to agree with the DefaultColor of
        // 0 in the table above.
        first->SaveDefaultColor(0);
        first->SaveFonts();
        first->SaveQuickWords();
    }
    auto second = StartClient();
    for (const IntSetting& setting : saved)
        EXPECT_EQ((*second).*setting.member, setting.expected) << setting.name;
    EXPECT_EQ(second->FrameRect.left, 10);
    EXPECT_EQ(second->FrameRect.top, 20);
    EXPECT_EQ(second->FrameRect.right, 1110);
    EXPECT_EQ(second->FrameRect.bottom, 820);
    EXPECT_EQ(second->Language, CString(u"简体中文"));
    EXPECT_EQ(second->AutoAnswerText, CString(u"我去吃饭了，一会儿再联系"));
    ASSERT_EQ(second->QuickWords.size(), 15u);
    EXPECT_EQ(second->QuickWords[3], CString(u"自定义"));
    EXPECT_TRUE(second->QuickWords[0].IsEmpty());
    EXPECT_EQ(second->ChatTextFormat.color, RGB(1, 2, 3));
    EXPECT_EQ(second->ChatTextFormat.font.lfHeight, -20);
    EXPECT_EQ(second->ChatTextFormat.font.lfWeight, 700);
    EXPECT_EQ(second->ChatTextFormat.font.lfItalic, 1);
    EXPECT_EQ(second->ChatTextFormat.font.lfCharSet, 134);
    EXPECT_EQ(Face(second->ChatTextFormat), CString(u"黑体"));
    EXPECT_EQ(second->HornTextFormat.font.lfUnderline, 1);
    // Asserted so that the site entries are not compared when the count is already wrong.
    ASSERT_EQ(second->PartnerSiteCount, 2);
    EXPECT_EQ(second->PartnerSites[0].id, 7);
    EXPECT_EQ(CString(second->PartnerSites[0].name), CString(u"七号站"));
    EXPECT_EQ(CString(second->PartnerSites[1].name), CString(u"Nine"));
    EXPECT_TRUE(program.startsWithMark("Config/Config.ini"));
}

TEST(GlobalDataSettings, PerUserSettingsLiveInTheUsersOwnFile)
{
    ProgramFolder program;
    // The per-user file lands in the program folder whatever the working
    // directory.
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is restored at the end. The checks
    // in between use EXPECT, which carries on after a failure and so still reaches that line.
    std::filesystem::current_path("/");
    {
        auto first = StartClient();
        first->SwitchSettingsFile(u"12345.ini");
        // The settings path is relative and uses a backslash, while the helper below names the
        // same file with a forward slash.
        EXPECT_EQ(first->GetSettingsFile(), CString(u"Config\\12345.ini"));
        EXPECT_TRUE(program.startsWithMark("Config/12345.ini"));
        // Two values are changed because two save methods follow. Both must write to the file
        // chosen by SwitchSettingsFile, not to Config.ini.
        first->Volume = 12;
        first->NoFlashMsg = 1;
        first->SavePlayerSettings();
        first->SaveSettingFlags();
    }
    {
        // Before the login the machine-wide file is current: its defaults.
        auto second = StartClient();
        // Volume 100 and NoFlashMsg 0 prove that the saves above left the machine-wide file alone.
        EXPECT_EQ(second->Volume, 100);
        EXPECT_EQ(second->NoFlashMsg, 0);
        second->SwitchSettingsFile(u"12345.ini");
        EXPECT_EQ(second->Volume, 12);
        EXPECT_EQ(second->NoFlashMsg, 1);
        // Another user's file starts from the defaults: nothing is copied.
        second->SwitchSettingsFile(u"777.ini");
        // The object held 12 and 1 a moment ago, so a switch must reset values that the new file
        // lacks instead of keeping those in memory.
        EXPECT_EQ(second->Volume, 100);
        EXPECT_EQ(second->NoFlashMsg, 0);
    }
    std::filesystem::current_path(oldCwd);
}

TEST(GlobalDataSettings, TheWindowRectangleIsMadeLargeEnoughAndKeptOnTheScreen)
{
    struct Case {
        const char* name;
        RECT saved;
        SIZE screen;
        RECT expected;
    };
    // The smallest size is 1021 by 736. Too narrow at left 100 gives right 100 + 1021 = 1121. At
    // left 1500 that would be 2521, past 1920, so the right edge becomes 1920 and the left 1920 -
    // 1021 = 899. In the same way top 600 gives 1336, past 1080, so the top becomes 1080 - 736 =
    // 344. A top of -100 moves the window down by 100, and bottom 700 becomes 800. In the last
    // case the edges must not wrap round when moved.
    const Case cases[] = {
        {"left off the screen", {-50, 0, 900, 800}, {1920, 1080}, {0, 0, 1021, 800}},
        {"top off the screen keeps the height", {0, -100, 1100, 700}, {1920, 1080}, {0, 0, 1100, 800}},
        {"too narrow", {100, 50, 500, 900}, {1920, 1080}, {100, 50, 1121, 900}},
        {"too narrow near the right edge", {1500, 0, 1600, 800}, {1920, 1080}, {899, 0, 1920, 800}},
        {"too low near the bottom", {0, 600, 1100, 700}, {1920, 1080}, {0, 344, 1100, 1080}},
        {"large enough", {5, 6, 1205, 906}, {1920, 1080}, {5, 6, 1205, 906}},
        {"extreme numbers", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {1920, 1080}, {0, 0, INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        // Each case gets a new folder and new services, so no file or screen size carries over.
        // The screen must be set before StartClient, because the rectangle is corrected during the
        // load.
        ProgramFolder program;
        FakeUiServices ui;
        ui.screen = c.screen;
        program.writeUtf16("Config/Config.ini",
                           CString(FormatText(u"[FRAMEINFO]\nFrameLeft=%d\nFrameTop=%d\nFrameRight=%d\nFrameBottom=%d\n",
                                              c.saved.left, c.saved.top, c.saved.right, c.saved.bottom))
                               .str());
        auto data = StartClient();
        EXPECT_EQ(data->FrameRect.left, c.expected.left) << c.name;
        EXPECT_EQ(data->FrameRect.top, c.expected.top) << c.name;
        EXPECT_EQ(data->FrameRect.right, c.expected.right) << c.name;
        EXPECT_EQ(data->FrameRect.bottom, c.expected.bottom) << c.name;
    }
}

TEST(GlobalDataSettings, FontsAreClampedAndAnEmptyFaceKeepsTheOneInMemory)
{
    ProgramFolder program;
    // Heights of 100 and -100 go past the limits on both sides. The first face name is present but
    // empty, and the second has 40 characters, more than the font structure can hold.
    program.writeUtf16("Config/Config.ini", u"[CHATTEXTINFO]\nlfHeight=100\nlfFaceName=\nlfItalic=999\n"
                                            u"[HORNTEXTINFO]\nlfHeight=-100\nlfFaceName=" +
                                                std::u16string(40, u'字') + u"\n");
    CGlobalData data;
    // StartClient is not used here because the face has to be in memory before LoadAll runs; the
    // empty name in the file must then leave it alone.
    WideCopy(data.ChatTextFormat.font.lfFaceName, LF_FACESIZE, u"楷体");
    data.LoadAll();
    EXPECT_EQ(data.ChatTextFormat.font.lfHeight, 32);
    EXPECT_EQ(data.HornTextFormat.font.lfHeight, -32);
    EXPECT_EQ(Face(data.ChatTextFormat), CString(u"楷体"));
    // The 999 must become 0. Merely cutting it to a byte would give 231, which would still mean
    // italic.
    EXPECT_EQ(data.ChatTextFormat.font.lfItalic, 0);
    // LF_FACESIZE is 32 including the terminator, so 31 of the 40 characters remain.
    EXPECT_EQ(Face(data.HornTextFormat), CString(std::u16string(31, u'字')));
}

TEST(GlobalDataSettings, PartnerSitesAreCappedAndTakeTheirDefaults)
{
    ProgramFolder program;
    // 16777233 is 0x01000011, and the id 17 expected below is its low part, 0x11.
    program.writeUtf16("Server.ini", u"[UpdateSrv]\nVersion=16777233\n"); // partner id 17
    program.writeUtf16("Config/Config.ini",
                       u"[PRATER]\nInfoLen=25\nInfo0=" + std::u16string(40, u'n') + u"\nInfoID0=5\nInfo9=last\n");
    auto data = StartClient();
    // The file claims 25 sites but the count stops at 10, so index 9 is the last entry and Info9
    // still has to be read.
    ASSERT_EQ(data->PartnerSiteCount, 10);
    EXPECT_EQ(CString(data->PartnerSites[0].name), CString(std::u16string(23, u'n')));
    EXPECT_EQ(data->PartnerSites[0].id, 5);
    // Site 1 has neither a name nor an id in the file. It takes the default name, and its id comes
    // from the version in Server.ini.
    EXPECT_EQ(CString(data->PartnerSites[1].name), CString(u"Ostrel"));
    EXPECT_EQ(data->PartnerSites[1].id, 17);
    EXPECT_EQ(CString(data->PartnerSites[9].name), CString(u"last"));

    // A list the client login already filled is not replaced by the cache.
    CGlobalData filled;
    // Set before LoadAll, in the same folder whose file lists other sites, so a load that ignored
    // the existing count would replace this one with 10 entries.
    filled.PartnerSiteCount = 1;
    filled.PartnerSites[0] = {3, u"live"};
    filled.LoadAll();
    EXPECT_EQ(filled.PartnerSiteCount, 1);
    EXPECT_EQ(CString(filled.PartnerSites[0].name), CString(u"live"));
}

TEST(GlobalDataSettings, QuickWordsAreTheFileOnesWhenAnyIsSet)
{
    ProgramFolder program;
    // Only the last word has text. That is enough for the whole list to come from the file, so
    // word 0 is empty and not the default greeting.
    program.writeUtf16("Config/Config.ini", u"[QUICKWORD]\nQuickWord_0=\nQuickWord_14=最后一个\n");
    auto data = StartClient();
    ASSERT_EQ(data->QuickWords.size(), 15u);
    EXPECT_TRUE(data->QuickWords[0].IsEmpty());
    EXPECT_EQ(data->QuickWords[14], CString(u"最后一个"));
}

TEST(GlobalDataSettings, MalformedFilesFallBackToDefaults)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string utf16NoMark;
    // Puts a zero byte after each ASCII character, which gives little-endian UTF-16 but without
    // the leading FF FE.
    for (char c : std::string("[PLAYER]\r\nVolume=5\r\n")) {
        utf16NoMark.push_back(c);
        utf16NoMark.push_back('\0');
    }
    // After the mark come 15 bytes: the seven characters of \"[PLAYER\" and the first half of the
    // closing bracket. The text thus ends inside a character and inside a section name.
    std::string truncated = std::string("\xFF\xFE", 2) + utf16NoMark.substr(0, 15);
    std::string binary;
    // The factor 131 is odd, so 256 steps in a row produce each byte value once. The 4096 bytes
    // repeat that 16 times and are the same on each run, zero bytes included.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
    const Case cases[] = {
        {"UTF-16 without the mark", utf16NoMark},
        {"truncated in the middle of a character", truncated},
        {"binary garbage", binary},
        {"absurd numbers", "[PRATER]\r\nInfoLen=-5\r\n[PLAYER]\r\nVolume=99999999999999999999\r\n"
                           "[CHATTEXTINFO]\r\nlfHeight=-2147483648\r\nlfCharSet=-1\r\n"},
        {"no sections at all", "Volume=5\r\nMute=1\r\n"},
    };
    for (const Case& c : cases) {
        ProgramFolder program;
        // All three ini files get the same bytes, so each of them is loaded in its damaged form
        // within one start.
        program.write("Config/Config.ini", c.bytes);
        program.write("diy.ini", c.bytes);
        program.write("Server.ini", c.bytes);
        auto data = StartClient();
        // The last case has Mute=1 outside any section, and it must not count as a player setting.
        EXPECT_EQ(data->Mute, 0) << c.name;
        EXPECT_EQ(data->PartnerSiteCount, 0) << c.name;
        // A saved rectangle is missing in these cases, so the width must be the default 1021.
        EXPECT_EQ(data->FrameRect.right - data->FrameRect.left, 1021) << c.name;
        // The range is checked from both sides because the absurd height of -2147483648 cannot be
        // negated in an int; a limit based on its absolute value could let it through.
        EXPECT_LE(data->ChatTextFormat.font.lfHeight, 32) << c.name;
        EXPECT_GE(data->ChatTextFormat.font.lfHeight, -32) << c.name;
        EXPECT_EQ(data->ChatTextFormat.font.lfCharSet, 0) << c.name;
        EXPECT_EQ(data->SwfWidth, 830) << c.name;
        data->SaveAll(); // and writing over such a file works too
    }
}

TEST(GlobalDataSettings, TheThemeIsHandedToTheSkinBeforeAnyWindow)
{
    struct Case {
        const char* name;
        std::u16string config;
        std::u16string diy;
        const char* call;
        COLORREF color;
    };
    // The cases follow the order of choice: the default theme unless DefaultColor is 0, then the
    // FrameColor from Config.ini, and if that is missing the one from diy.ini, here 255.
    const Case cases[] = {
        {"default theme by default", u"", u"", "SetDefaultTheme", 0},
        {"own colour", u"[SETTING]\nDefaultColor=0\nFrameColor=4034037\n", u"", "SetThemeColor", 4034037},
        {"no own colour: the branding one", u"[SETTING]\nDefaultColor=0\n", u"[FRAME]\nFrameColor=255\n",
         "SetThemeColor", 255},
    };
    for (const Case& c : cases) {
        ProgramFolder program;
        // Must be registered before StartClient, since the theme call is made during the load and
        // would otherwise not be recorded.
        FakeUiServices ui;
        program.writeUtf16("Config/Config.ini", c.config);
        program.writeUtf16("diy.ini", c.diy);
        auto data = StartClient();
        // Exactly one call is allowed, so setting the default theme first and the own colour
        // afterwards would fail. The assertion also guards the access to calls[0] below.
        ASSERT_EQ(ui.calls.size(), 1u) << c.name;
        EXPECT_STREQ(ui.calls[0], c.call) << c.name;
        EXPECT_EQ(ui.themeColor, c.color) << c.name;
    }

    ProgramFolder program;
    FakeUiServices ui;
    auto data = StartClient();
    ui.themeColor = 0x102030; // the skin manager's live colour is what is saved
    data->SaveMainSettings();
    // The fallback of 1 differs from the expected colour, so a key that was not written cannot
    // pass for a saved one.
    EXPECT_EQ(CSettingsFiles::GetIniInt(u"Config\\Config.ini", u"SETTING", u"FrameColor", 1), 0x102030);
}

TEST(GlobalDataSettings, StartWithTheSessionFollowsRunStartup)
{
    ProgramFolder program;
    auto data = StartClient();
    data->RunStartup = 1;
    data->SaveStartup();
    std::string entry;
    // The entry starts out empty, so if the file is missing the searches below fail.
    ReadFileBytes(program.desktopFile("autostart/Lanmoor.desktop"), entry);
    EXPECT_NE(entry.find("Exec="), std::string::npos);
    // The line break is part of the search, so hide has to be the last word on its line.
    EXPECT_NE(entry.find(" hide\n"), std::string::npos);

    data->RunStartup = 0;
    // Saving with the setting off must remove the entry made above, not just record the 0 in the
    // ini file.
    data->SaveStartup();
    EXPECT_FALSE(FileExists(CString(Utf8ToWide(program.desktopFile("autostart/Lanmoor.desktop")))));
    // The fallback is -1 so that a missing key is not mistaken for a stored 0.
    EXPECT_EQ(CSettingsFiles::GetIniInt(u"Config\\Config.ini", u"SETTING", u"RunStartup", -1), 0);
}

TEST(GlobalDataSettings, ASaveFromAnotherThreadWritesBackWhatTheCurrentFileHeld)
{
    // Each file holds its own player values; the login flow switches between
    // them on the UI thread while Carrow's thread saves. Every save must
    // write the values loaded from the file it writes to.
    ProgramFolder program;
    // All five keys of a file get the same number, 1 in Config.ini and 2 in 1001.ini. A single
    // wrong number afterwards shows that values loaded from one file were written to the other.
    const std::u16string player = u"[PLAYER]\nMute=%d\nVolume=%d\n[SETTING]\nFirstGotoItem=%d\nDefaultChannel=%d\n"
                                  u"NSELCOLORWORD=%d\n";
    program.writeUtf16("Config/Config.ini", CString(FormatText(player.c_str(), 1, 1, 1, 1, 1)).str());
    program.writeUtf16("Config/1001.ini", CString(FormatText(player.c_str(), 2, 2, 2, 2, 2)).str());
    auto data = StartClient();
    // The thread uses data and program-wide files by reference, so it must be joined before data
    // goes away and before the files are checked.
    std::thread carrow([&] {
        for (int i = 0; i < 60; ++i)
            data->SavePlayerSettings();
    });
    // Even rounds switch to 1001.ini and odd rounds pass null to leave it again. The saves can
    // fall before, between or during the switches, and round 59 ends on null.
    for (int round = 0; round < 60; ++round)
        data->SwitchSettingsFile(round % 2 ? nullptr : u"1001.ini");
    carrow.join();

    // The fallback of 0 is neither 1 nor 2, so a lost key fails as well as a swapped one. Naming
    // std::pair in the first element fixes the type for the braces that follow.
    for (auto [file, value] : {std::pair{u"Config\\Config.ini", 1}, {u"Config\\1001.ini", 2}})
        for (auto [section, key] : {std::pair{u"PLAYER", u"Mute"}, {u"PLAYER", u"Volume"},
                                    {u"SETTING", u"FirstGotoItem"}, {u"SETTING", u"DefaultChannel"},
                                    {u"SETTING", u"NSELCOLORWORD"}})
            EXPECT_EQ(CSettingsFiles::GetIniInt(file, section, key, 0), value) << WideToUtf8(file) << " " << WideToUtf8(key);
}

TEST(GlobalDataSettings, TheCurrentUserIsZeroUntilTheFirstLogin)
{
    ProgramFolder program;
    CGlobalData data;
    // No load or login has happened, so the user id is still 0 and the id 0 counts as the current
    // user. Once 4321 is set, 0 must no longer match.
    EXPECT_EQ(data.IsCurrentUserId(0), 1);
    data.CurrentUser.userId = 4321;
    // The count of 5 covers the four GBK bytes and the terminator of the literal, so the text ends
    // properly whatever the field held before.
    std::memcpy(data.CurrentUser.signText, "\xC4\xE3\xBA\xC3", 5); // GBK for 你好
    EXPECT_EQ(data.IsCurrentUserId(4321), 1);
    EXPECT_EQ(data.IsCurrentUserId(0), 0);
    // The stored bytes are narrow, so the getter has to convert them to wide text for this
    // comparison to hold.
    EXPECT_EQ(data.GetSignText(), CString(u"你好"));
}
