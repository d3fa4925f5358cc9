// What a deployment brands the client with and points it at: diy.ini (names,
// switches and the community's web links), Server.ini (the client version
// word and the advertisement links) and Update.ini (installed builder
// numbers). The members carry the names of their keys; the windows read them
// directly. Read once at start; the client never writes these files.
#pragma once

#include "cstring.h"

struct CBrandingSettings {
    // diy.ini [FRAME]
    CString FrameName;
    int SHOWBBS = 0;
    // diy.ini [VERSION] and [DEFAULESWFSIZE]
    int InstallId = 0;
    int SwfWidth = 0;
    int SwfHeight = 0;

    // diy.ini [OTHERS], values other than web links
    CString FtpEvent;
    CString FtpAddrNew;
    int NoGame = 0;
    CString WELCOME;
    int UserInfo = 0;
    // The one account that sees the new-user badge in every wide list (0: none).
    LONG PrivilegedViewerId = 0;
    WCHAR JDLink[516] = {};
    WCHAR JDPath[516] = {}; // the program folder followed by the value
    CString LoginWebLink;
    CString UnistallLink;
    // The two outside addresses a horn line turns into links.
    CString HornLink, HornLink2;

    // Web links, diy.ini [OTHERS] except Ad2 and Ad3 (Server.ini [Configs]).
    CString HelpLink, TopExLink, BBSLink, Feedback, HomePage, CopyRight, MinRegisterLink, PeldraLink,
        SetMgrLink, ChangeNameLink, BuyDotmoney, FindPassword, UserCenter, ScoreExchangeLink, RoomSearchLink,
        StageLink, FansLink, TigerLink, ROOMBLACKLIST, StageFansErrorLink, StoreMoneyLink, LoginUrl,
        ActivityUrl, VisitedRoomLink, StoreRoomLink, RoomBuyDotmoney, GlodenBeanChange, GAMELINK, ROOMFULL,
        WinningPage, UpdateChangeLink, IconExplainLink, RoomTempLink, DownloadAndroid, DownloadIOS,
        RoomModifyLink, Ad2, Ad3;
    // Car-entrance links, as long as a settings value may be.
    WCHAR CARIMAGEURL[2048] = {};
    WCHAR CARUSEURL[2048] = {};
    // The Flash player's cabinet file and download page that car movies name.
    CString FLASHCABURL, FLASHPAGEURL;

    // Server.ini: byte 0 the builder number (the client's partner id), bytes
    // 1 to 3 build, minor and major.
    DWORD ClientVersion = 0;
    int HaveAdvs = 0;

    // Update.ini [UpdateSrv], [Stage] and [Game] BuilderId
    int ClientBuilderId = 0;
    int StageBuilderId = 0;
    int GameBuilderId = 0;

    // The low byte of the version word.
    int GetPartnerId() const { return static_cast<int>(ClientVersion & 0xFF); }
};
