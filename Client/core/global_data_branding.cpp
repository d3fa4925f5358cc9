// diy.ini, Server.ini and Update.ini: the deployment's names, switches, web
// links, version word and builder numbers. Defaults point at the community
// server on this machine.
#include "global_data.h"

#include "text_utils.h"
#include "ui_services.h"

#include <algorithm>

namespace {

// These names carry no folder, unlike the main settings file under Config, and each of the three
// files is read only in LoadBranding and LoadWebLinks here; ApplyTheme also reads diy.ini for the
// frame colour.
constexpr const char16_t* kDiy = u"diy.ini";
constexpr const char16_t* kServer = u"Server.ini";
constexpr const char16_t* kUpdate = u"Update.ini";

// DefaultAddress joins this and a path without adding anything between them, so it must not end in
// a slash while the paths in kWebLinks begin with one.
constexpr const char16_t* kDefaultWebHost = u"http://127.0.0.1:8080";
constexpr const char16_t* kDefaultResourceHost = u"127.0.0.1";
// Used by CompleteAdLinks when there are no UI services to ask for the line colour.
constexpr COLORREF kDefaultLineColor = 0xEBAC62;

// The diy.ini [OTHERS] web links with the path and query of their default
// address on the web host; null for a link without a default.
struct WebLink {
    const char16_t* key;
    // A pointer to member lets one loop in LoadWebLinks fill every link of the table; a new link
    // needs its field and a row, but no further loading code.
    CString CBrandingSettings::*member;
    // Null and empty differ: null gives an empty link, while an empty path gives the bare web
    // host, as for HomePage.
    const char16_t* defaultPath;
};

using B = CBrandingSettings;
// The keys are looked up in diy.ini exactly as spelled here, so correcting an odd spelling would
// make values in existing files go unread. Several defaults end in "=" and expect the user of the
// link to append a value.
const WebLink kWebLinks[] = {
    {u"HelpLink", &B::HelpLink, u"/help.html"},
    {u"TopExLink", &B::TopExLink, u"/list.html"},
    {u"BBSLink", &B::BBSLink, u"/bbs/"},
    {u"Feedback", &B::Feedback, u"/help.html"},
    {u"HomePage", &B::HomePage, u""},
    {u"MinRegisterLink", &B::MinRegisterLink, u"/user/Qz/reg/index.htm"},
    {u"PeldraLink", &B::PeldraLink, nullptr},
    {u"SetMgrLink", &B::SetMgrLink, u"/room/QzManage/roommanager.aspx"},
    {u"ChangeNameLink", &B::ChangeNameLink, u"/user/Qz/updatename/default.aspx"},
    {u"BuyDotmoney", &B::BuyDotmoney, u"/user/kscz/index.aspx"},
    {u"FindPassword", &B::FindPassword, u"/user/Forgot_mm.aspx"},
    {u"UserCenter", &B::UserCenter, u"/user/"},
    {u"ScoreExchangeLink", &B::ScoreExchangeLink, u"/exchange.html"},
    {u"RoomSearchLink", &B::RoomSearchLink, u"/room/temp/search.aspx?key="},
    {u"StageLink", &B::StageLink, u"/GiftList.ashx?room="},
    {u"FansLink", &B::FansLink, u"/TheCharts.ashx?room="},
    {u"TigerLink", &B::TigerLink, u"/LuckyTigerRanking.aspx?Type="},
    {u"ROOMBLACKLIST", &B::ROOMBLACKLIST, u"/room/QzManage/roombackusers.aspx"},
    {u"StageFansErrorLink", &B::StageFansErrorLink, u"/tip/index.html"},
    {u"StoreMoneyLink", &B::StoreMoneyLink, u"/zjd/bxx/default.aspx"},
    {u"LoginUrl", &B::LoginUrl, nullptr},
    {u"ActivityUrl", &B::ActivityUrl, u"/redirect.jsp?GameID=%d&Type=1"},
    {u"VisitedRoomLink", &B::VisitedRoomLink, u"/search/showvisitedroom.htm?key="},
    {u"StoreRoomLink", &B::StoreRoomLink, u"/search/showstoreroom.htm?key="},
    {u"RoomBuyDotmoney", &B::RoomBuyDotmoney, u"/pay/proxy/pay.aspx?uid="},
    {u"GlodenBeanChange", &B::GlodenBeanChange, u"/exchange/clientDefault.aspx"},
    {u"GAMELINK", &B::GAMELINK, u"/zone/index.aspx"},
    {u"ROOMFULL", &B::ROOMFULL, u"/search2/onlineuserQz.html"},
    {u"WinningPage", &B::WinningPage, u""},
    {u"UpdateChangeLink", &B::UpdateChangeLink, u""},
    {u"IconExplainLink", &B::IconExplainLink, u"/tbsm/bxx.html"},
    {u"RoomTempLink", &B::RoomTempLink, u"/room/temp"},
    {u"DownloadAndroid", &B::DownloadAndroid, u"/download.html"},
    {u"DownloadIOS", &B::DownloadIOS, u"/download.html"},
    {u"RoomModifyLink", &B::RoomModifyLink, u"/roomimage.aspx"},
    {u"LoginWebLink", &B::LoginWebLink, u"/login/ad.html"},
    {u"UnistallLink", &B::UnistallLink, u"/uninstall/survey.aspx"},
};

// The null test comes first because a null path must give an empty string and not the host alone;
// LoginUrl relies on this to be recognised as unset.
CString DefaultAddress(const char16_t* path)
{
    return path ? CString(kDefaultWebHost) + path : CString();
}

// A value cut to a fixed field (its terminator included).
void CopyToField(char16_t* field, size_t size, const CString& value)
{
    // Zeroing the whole field first leaves nothing of a longer earlier value behind the new
    // terminator.
    std::fill(field, field + size, u'\0');
    WideCopy(field, size, value);
}

// "login" and the part of the home page from its first dot, without any "/".
CString DeriveLoginHost(const CString& homePage)
{
    const int dot = homePage.Find(u'.');
    CString host = CString(u"login") + (dot >= 0 ? homePage.Mid(dot) : homePage);
    host.Remove(u'/');
    return host;
}

} // namespace

// Fills the branding fields from the three files, with a default for each key that is missing.
// LoadMainSettings calls it before CompleteAdLinks, which extends the Ad2 and Ad3 read here.
void CGlobalData::LoadBranding()
{
    FrameName = GetIniString(kDiy, u"FRAME", u"FrameName", u"Corvina");
    SHOWBBS = GetIniInt(kDiy, u"FRAME", u"SHOWBBS", 1);
    InstallId = GetIniInt(kDiy, u"VERSION", u"InstallId", 0);
    SwfWidth = GetIniInt(kDiy, u"DEFAULESWFSIZE", u"SwfWidth", 830);
    SwfHeight = GetIniInt(kDiy, u"DEFAULESWFSIZE", u"SwfHeight", 480);

    FtpEvent = GetIniString(kDiy, u"OTHERS", u"FtpEvent", kDefaultResourceHost);
    FtpAddrNew = GetIniString(kDiy, u"OTHERS", u"FtpAddrNew", kDefaultResourceHost);
    NoGame = GetIniInt(kDiy, u"OTHERS", u"NoGame", 0);
    CopyRight = GetIniString(kDiy, u"OTHERS", u"CopyRight", u"Copyright © Ostrel 社区 版权所有");
    WELCOME = GetIniString(kDiy, u"OTHERS", u"WELCOME", u"欢迎Ostrel社区");
    UserInfo = GetIniInt(kDiy, u"OTHERS", u"UserInfo", 0);
    PrivilegedViewerId = GetIniInt(kDiy, u"OTHERS", u"PrivilegedViewerId", 0);
    // JDLink and JDPath are fixed arrays, so their values go through CopyToField and are cut to
    // fit instead of growing like the CString fields.
    CopyToField(JDLink, std::size(JDLink), GetIniString(kDiy, u"OTHERS", u"JDLink", u""));
    // The application folder is joined before the cut, so the size limit applies to the whole
    // path. Without a JDPath key the field holds just the folder.
    CopyToField(JDPath, std::size(JDPath), AppPath + GetIniString(kDiy, u"OTHERS", u"JDPath", u""));
    HornLink = GetIniString(kDiy, u"OTHERS", u"HornLink", u"www.ostrel.example");
    HornLink2 = GetIniString(kDiy, u"OTHERS", u"HornLink2", u"www.ostrel.example:8080");
    LoadWebLinks();

    ClientVersion = static_cast<DWORD>(GetIniInt(kServer, u"UpdateSrv", u"Version", 0));
    HaveAdvs = GetIniInt(kServer, u"Configs", u"HaveAdvs", 0);
    Ad2 = GetIniString(kServer, u"Configs", u"Ad2", u"");
    Ad3 = GetIniString(kServer, u"Configs", u"Ad3", u"");

    // The three numbers share the key BuilderId and are told apart only by their section.
    ClientBuilderId = GetIniInt(kUpdate, u"UpdateSrv", u"BuilderId", 0);
    StageBuilderId = GetIniInt(kUpdate, u"Stage", u"BuilderId", 0);
    GameBuilderId = GetIniInt(kUpdate, u"Game", u"BuilderId", 0);
}

void CGlobalData::LoadWebLinks()
{
    // The default address is built for each row and used only if diy.ini has no such key.
    for (const WebLink& link : kWebLinks)
        this->*link.member = GetIniString(kDiy, u"OTHERS", link.key, DefaultAddress(link.defaultPath));
    // This must follow the loop, because the derived host is built from the HomePage the loop has
    // just loaded. A LoginUrl set in diy.ini is kept as it is.
    if (LoginUrl.IsEmpty())
        LoginUrl = DeriveLoginHost(HomePage);
    // The two car addresses are fixed arrays and cannot be rows of kWebLinks, whose member
    // pointers address CString fields.
    CopyToField(CARIMAGEURL, std::size(CARIMAGEURL),
                GetIniString(kDiy, u"OTHERS", u"CARIMAGEURL", DefaultAddress(u"/Res/swf1/")));
    CopyToField(CARUSEURL, std::size(CARUSEURL),
                GetIniString(kDiy, u"OTHERS", u"CARUSEURL", DefaultAddress(u"/MyCar.aspx")));
    FLASHCABURL = GetIniString(kDiy, u"OTHERS", u"FLASHCABURL", DefaultAddress(u"/flash/swflash.cab"));
    FLASHPAGEURL = GetIniString(kDiy, u"OTHERS", u"FLASHPAGEURL", DefaultAddress(u"/flash/getflashplayer.html"));
}

// Appends in place, so it must run once after each LoadBranding; a second run would add the number
// and colour again. With partner id 7, an Ad2 ending in "id=" ends in "id=7".
void CGlobalData::CompleteAdLinks()
{
    // An advertisement slot left empty stays empty rather than turning into
    // a bare number.
    const CString builder = FormatUInt(static_cast<UINT>(GetPartnerId()));
    if (!Ad2.IsEmpty())
        Ad2 += builder;
    if (!Ad3.IsEmpty()) {
        // The UI services may be absent, in which case the default colour completes the link.
        // LoadMainSettings applies the theme before this call, so the colour is asked for after
        // the theme is set.
        IUiServices* ui = GetUiServices();
        Ad3 += builder + u"&bgcolor=" + ColorToHex(ui ? ui->GetLineColor() : kDefaultLineColor);
    }
}
