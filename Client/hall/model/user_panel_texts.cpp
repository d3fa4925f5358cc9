/*
 * Fills the texts and visibility flags of the user panel from a hall user record. PanelTexts
 * chooses by the kind of user and uses the other functions for the balances, the name and the
 * avatar path.
 */
#include "user_panel_texts.h"

namespace {

template <size_t N>
CString FieldText(const WCHAR (&field)[N])
{
    // The record's fields may be full without a terminator, so the length is bounded by the array
    // size N.
    size_t length = 0;
    while (length < N && field[length] != 0)
        ++length;
    return CString(std::u16string(field, length));
}

} // namespace

CString DotMoneyText(const CString& label, LONG balance, LONG locked)
{
    CString text;
    // A balance of 120 with 30 locked reads "120(30)" after the label; with nothing locked the
    // brackets are left out.
    if (locked != 0)
        text.Format(u"%s%d(%d)", label.GetString(), balance, locked);
    else
        text.Format(u"%s%d", label.GetString(), balance);
    return text;
}

CString BeansText(LONG beans)
{
    CString text;
    text.Format(u"金豆：%d", beans);
    return text;
}

CString AvatarPath(const CString& avatarName)
{
    // Find gives 0 for a match at the start, so the test is for 0 or more. "a.gif" becomes
    // "Skins\Avatar\a.gif", while "..\a.gif" gives the default picture.
    if (avatarName.IsEmpty() || avatarName.Find(u'/') >= 0 || avatarName.Find(u'\\') >= 0 ||
        avatarName.Find(u"..") >= 0)
        return kDefaultAvatar;
    return CString(u"Skins\\Avatar\\") + avatarName;
}

CString NickOf(const HallUserRecord& user) { return FieldText(user.nickName); }

CString AvatarNameOf(const HallUserRecord& user) { return FieldText(user.avatar); }

UserPanelTexts PanelTexts(PanelUser who, const HallUserRecord& user, const CString& label)
{
    UserPanelTexts texts;
    switch (who) {
    case PanelUser::Nobody:
        // The balances stay empty and the flags keep their defaults, which show the login links
        // and hide both balances.
        texts.name = u"您是游客身份";
        texts.avatar = kDefaultAvatar;
        break;
    case PanelUser::Guest:
        texts.name.Format(u"游客(%d)", user.userId);
        // The text is filled in, but showDotMoney stays false for a guest.
        texts.dotMoney = DotMoneyText(label, user.dotMoney, 0);
        texts.beans = BeansText(user.money);
        texts.avatar = kDefaultAvatar;
        texts.showBeans = true;
        break;
    case PanelUser::Member:
        texts.name.Format(u"%s(%d)", NickOf(user).GetString(), user.userId);
        texts.dotMoney = DotMoneyText(label, user.dotMoney, user.lockedMoney);
        texts.beans = BeansText(user.money);
        texts.avatar = AvatarPath(AvatarNameOf(user));
        texts.showLoginLinks = false;
        texts.showDotMoney = true;
        texts.showBeans = true;
        break;
    }
    return texts;
}
