/*
 * Checks what the client's settings hold after loading, given ini files written into a temporary
 * program folder. Each test creates the ProgramFolder first, writes its files, and only then calls
 * StartClient, which builds fresh global data and loads everything. The fields are then compared
 * with defaults, with values copied from the files, or with values derived from them, such as
 * version text, advertisement links and the cache folder.
 */
#include "fake_ui_services.h"
#include "global_data.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads whatever the current program folder holds at this moment, so files must be written before
// the call. A later change to a file is checked by starting a second client.
std::unique_ptr<CGlobalData> StartClient()
{
    auto data = std::make_unique<CGlobalData>();
    data->LoadAll();
    return data;
}

// Compares the tail alone, because the links are checked in two halves: the host at the start,
// then the path at the end.
bool EndsWith(const CString& text, const char16_t* tail)
{
    const CString end(tail);
    return text.GetLength() >= end.GetLength() && text.Right(end.GetLength()) == end;
}

} // namespace

TEST(BrandingSettings, AnEmptyBrandingFileGivesTheDeploymentDefaults)
{
    ProgramFolder program;
    program.writeUtf16("diy.ini", u"");
    auto data = StartClient();
    EXPECT_EQ(data->FrameName, CString(u"Corvina"));
    EXPECT_EQ(data->SHOWBBS, 1);
    EXPECT_EQ(data->SwfWidth, 830);
    EXPECT_EQ(data->SwfHeight, 480);
    EXPECT_EQ(data->WELCOME, CString(u"欢迎Ostrel社区"));
    EXPECT_EQ(data->FtpEvent, CString(u"127.0.0.1"));
    EXPECT_EQ(data->FtpAddrNew, CString(u"127.0.0.1"));
    EXPECT_EQ(data->NoGame, 0);
    EXPECT_EQ(data->UserInfo, 0);
    EXPECT_FALSE(data->CopyRight.IsEmpty());
    EXPECT_TRUE(data->PeldraLink.IsEmpty());

    // The value is a reference into the loaded data, so the data must outlive the table. The name
    // only labels a failure.
    struct Link {
        const char* name;
        const CString& value;
        const char16_t* tail;
    };
    const Link links[] = {
        {"HelpLink", data->HelpLink, u"/help.html"},
        {"Feedback", data->Feedback, u"/help.html"},
        {"TopExLink", data->TopExLink, u"/list.html"},
        {"BBSLink", data->BBSLink, u"/bbs/"},
        {"MinRegisterLink", data->MinRegisterLink, u"/user/Qz/reg/index.htm"},
        {"SetMgrLink", data->SetMgrLink, u"/room/QzManage/roommanager.aspx"},
        {"ChangeNameLink", data->ChangeNameLink, u"/user/Qz/updatename/default.aspx"},
        {"BuyDotmoney", data->BuyDotmoney, u"/user/kscz/index.aspx"},
        {"FindPassword", data->FindPassword, u"/user/Forgot_mm.aspx"},
        {"UserCenter", data->UserCenter, u"/user/"},
        {"ScoreExchangeLink", data->ScoreExchangeLink, u"/exchange.html"},
        {"RoomSearchLink", data->RoomSearchLink, u"/room/temp/search.aspx?key="},
        {"StageLink", data->StageLink, u"/GiftList.ashx?room="},
        {"FansLink", data->FansLink, u"/TheCharts.ashx?room="},
        {"TigerLink", data->TigerLink, u"/LuckyTigerRanking.aspx?Type="},
        {"ROOMBLACKLIST", data->ROOMBLACKLIST, u"/room/QzManage/roombackusers.aspx"},
        {"StageFansErrorLink", data->StageFansErrorLink, u"/tip/index.html"},
        {"StoreMoneyLink", data->StoreMoneyLink, u"/zjd/bxx/default.aspx"},
        {"ActivityUrl", data->ActivityUrl, u"/redirect.jsp?GameID=%d&Type=1"},
        {"VisitedRoomLink", data->VisitedRoomLink, u"/search/showvisitedroom.htm?key="},
        {"StoreRoomLink", data->StoreRoomLink, u"/search/showstoreroom.htm?key="},
        {"RoomBuyDotmoney", data->RoomBuyDotmoney, u"/pay/proxy/pay.aspx?uid="},
        {"GlodenBeanChange", data->GlodenBeanChange, u"/exchange/clientDefault.aspx"},
        {"GAMELINK", data->GAMELINK, u"/zone/index.aspx"},
        {"ROOMFULL", data->ROOMFULL, u"/search2/onlineuserQz.html"},
        {"IconExplainLink", data->IconExplainLink, u"/tbsm/bxx.html"},
        {"RoomTempLink", data->RoomTempLink, u"/room/temp"},
        {"DownloadAndroid", data->DownloadAndroid, u"/download.html"},
        {"DownloadIOS", data->DownloadIOS, u"/download.html"},
        {"RoomModifyLink", data->RoomModifyLink, u"/roomimage.aspx"},
    };
    for (const Link& link : links) {
        // Find gives 0 only when the address stands at the very start; a link without it would
        // give -1. A port may follow, as it is not part of this check.
        EXPECT_TRUE(link.value.Find(u"http://127.0.0.1") == 0) << link.name;
        EXPECT_TRUE(EndsWith(link.value, link.tail)) << link.name;
    }
    // With nothing in the file, these two fall back to the home page.
    EXPECT_EQ(data->WinningPage, data->HomePage);
    EXPECT_EQ(data->UpdateChangeLink, data->HomePage);
    EXPECT_TRUE(EndsWith(data->CARIMAGEURL, u"/Res/swf1/"));
    EXPECT_TRUE(EndsWith(data->CARUSEURL, u"/MyCar.aspx"));
    EXPECT_EQ(data->FLASHCABURL, CString(u"http://127.0.0.1:8080/flash/swflash.cab"));
    EXPECT_EQ(data->FLASHPAGEURL, CString(u"http://127.0.0.1:8080/flash/getflashplayer.html"));
}

// The version is one number with a part in each byte: 33752145 is 0x02030451, so the upper three
// bytes give "V 2.3.4" and the lowest, 0x51, gives 81.
TEST(BrandingSettings, TheVersionWordGivesTheVersionTextAndTheBuilderNumber)
{
    ProgramFolder program;
    program.writeUtf16("Server.ini", u"[UpdateSrv]\nVersion=33752145\n"); // 2, 3, 4, 81
    // Three different numbers under the same key name, so a value read from the wrong section
    // would show.
    program.writeUtf16("Update.ini", u"[UpdateSrv]\nBuilderId=6\n[Stage]\nBuilderId=7\n[Game]\nBuilderId=8\n");
    auto data = StartClient();
    EXPECT_EQ(data->ClientVersion, 0x02030451u);
    EXPECT_EQ(data->GetPartnerId(), 81);
    EXPECT_EQ(GetVersionText(data->ClientVersion), CString(u"V 2.3.4"));
    EXPECT_EQ(data->ClientBuilderId, 6);
    EXPECT_EQ(data->StageBuilderId, 7);
    EXPECT_EQ(data->GameBuilderId, 8);
}

TEST(BrandingSettings, AdvertisementLinksGetTheBuilderNumberAndTheLineColour)
{
    ProgramFolder program;
    FakeUiServices ui;
    // Set before the client starts, because the colour is written into the link during loading. It
    // appears red first with two digits per part, AB 01 EF, so the leading zero of 01 must stay; a
    // COLORREF itself keeps red in its lowest byte.
    ui.lineColor = RGB(0xAB, 0x01, 0xEF);
    program.writeUtf16("Server.ini", u"[UpdateSrv]\nVersion=7\n[Configs]\nHaveAdvs=1\nAd2=http://ads/a?p=\n"
                                     u"Ad3=http://ads/b?p=\n");
    auto data = StartClient();
    EXPECT_EQ(data->HaveAdvs, 1);
    // The 7 comes from Version=7, whose lowest byte is 7. Ad2 gets just the number, Ad3 the colour
    // as well.
    EXPECT_EQ(data->Ad2, CString(u"http://ads/a?p=7"));
    EXPECT_EQ(data->Ad3, CString(u"http://ads/b?p=7&bgcolor=AB01EF"));

    // An empty slot stays empty instead of becoming a bare number.
    program.writeUtf16("Server.ini", u"[UpdateSrv]\nVersion=7\n");
    auto none = StartClient();
    EXPECT_TRUE(none->Ad2.IsEmpty());
    EXPECT_TRUE(none->Ad3.IsEmpty());
}

TEST(BrandingSettings, FixedFieldsAreCutAndDerivedValuesFilledIn)
{
    ProgramFolder program;
    // Both long values exceed their limits: 3000 characters are cut to kMaxValueLength and 600 to
    // 515. CARUSEURL follows an overlong line on purpose of the check below, which shows that the
    // cut does not spill into the next key.
    program.writeUtf16("diy.ini", u"[OTHERS]\nCARIMAGEURL=" + std::u16string(3000, u'c') + u"\nCARUSEURL=http://x/car\n"
                                  u"JDLink=" + std::u16string(600, u'j') + u"\nJDPath=Tools\\jd.exe\n"
                                  u"HomePage=http://www.example.com/index/\n");
    auto data = StartClient();
    EXPECT_EQ(CString(data->CARIMAGEURL), CString(std::u16string(CSettingsFiles::kMaxValueLength, u'c')));
    EXPECT_EQ(CString(data->CARUSEURL), CString(u"http://x/car"));
    EXPECT_EQ(CString(data->JDLink).GetLength(), 515);
    // A relative path is put behind the program folder, with its backslash left as written.
    EXPECT_EQ(CString(data->JDPath), program.folder().wide() + u"Tools\\jd.exe");
    EXPECT_EQ(data->LoginUrl, CString(u"login.example.comindex"));
}

TEST(BrandingSettings, TheCacheFolderSitsBesideTheProgramFolder)
{
    ProgramFolder program;
    program.write("Cache/old.dat", "stale");
    auto data = StartClient();
    CString parent = program.folder().wide();
    // The folder name ends in a slash. Without trimming it, ReverseFind would stop at that last
    // slash and Left would return the program folder itself instead of its parent.
    parent.TrimRight(u'/');
    parent = parent.Left(parent.ReverseFind(u'/') + 1);
    EXPECT_EQ(data->CacheFolder, parent + u"ZWCache");
    // Loading also removes a Cache folder left inside the program folder, together with the stale
    // file in it.
    EXPECT_FALSE(DirectoryExists(program.folder().wide() + u"Cache"));
}
