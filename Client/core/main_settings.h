// The machine-wide settings of Config\Config.ini: window placement, general
// options and the cached partner sites. Members carry the names of their
// keys; the windows read and change them directly and the savers write them.
#pragma once

#include "carrow_records.h"
#include "cstring.h"

struct CMainSettings {
    static constexpr int kMaxPartnerSites = 10;

    // [FRAMEINFO]
    int OnTheTop = 0;
    int Maxsize = 0;
    RECT FrameRect = {0, 0, 1021, 736}; // FrameLeft, FrameTop, FrameRight, FrameBottom

    // [SETTING]
    int RunStartup = 0;
    int NetworkArea = 0;
    int MoneyNoticeNum = 1000000;
    int MoneyNoticeAble = 0;
    int MikeDownNoticeAble = 0;
    // The theme as read; the skin manager holds the live one when it is up.
    int FrameColor = 0;
    int DefaultColor = 0;
    CString Language;
    int ROOMMODE = 0;
    int FRISTSELECT = 0;
    CString TempPath; // the program folder + "Temporary" when not set
    int NEEDSHOWUPDATE = 0;
    int DelCache = 0;
    int SelectVideo = 0;
    int SelectMike = 0;

    // The folder that contains the program folder, followed by "ZWCache".
    CString CacheFolder;

    // [PRATER]: the partner sites of the client login reply, cached here.
    PartnerSite PartnerSites[kMaxPartnerSites] = {};
    int PartnerSiteCount = 0;
    // The second partner site's code (its rooms' pictures live in ItemRv);
    // 0 while the list lacks it.
    LONG GetSecondPartnerId() const { return PartnerSiteCount > 1 ? PartnerSites[1].id : 0; }
};
