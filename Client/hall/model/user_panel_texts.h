// What the user panel at the top of the main window shows: the name line,
// the two balances and the avatar picture, for nobody, a guest or a member.
#pragma once

#include "carrow_records.h"
#include "cstring.h"

enum class PanelUser { Nobody, Guest, Member };

struct UserPanelTexts {
    CString name;      // the name link ("您是游客身份" for nobody)
    CString dotMoney;  // label and balance, the locked amount in brackets
    CString beans;     // "金豆：%d"
    CString avatar;    // relative to the program folder
    bool showLoginLinks = true;
    bool showDotMoney = false;
    bool showBeans = false;
};

inline constexpr const char16_t* kDefaultAvatar = u"Skins\\Avatar\\gtouxiang0.gif";

CString DotMoneyText(const CString& label, LONG balance, LONG locked);
CString BeansText(LONG beans);
// The avatar's picture; a name that could leave the avatar folder (a
// separator or "..") gives the default picture, so a server or a page cannot
// point the panel at another file.
CString AvatarPath(const CString& avatarName);
UserPanelTexts PanelTexts(PanelUser who, const HallUserRecord& user, const CString& dotMoneyLabel);
// The record's texts, read within their fields.
CString NickOf(const HallUserRecord& user);
CString AvatarNameOf(const HallUserRecord& user);
