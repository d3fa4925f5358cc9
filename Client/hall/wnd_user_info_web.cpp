// What web commands change in the user panel.
#include "wnd_user_info.h"

#include "dialog_change_name.h"
#include "global_data.h"

#include <algorithm>
#include <cstring>

namespace {

// Clears the whole array and copies at most N - 1 characters, so the field stays terminated and no
// old text remains: ten characters into a field of 8 leave seven.
template <size_t N>
void CutInto(WCHAR (&field)[N], const CString& text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.GetString(), std::min<size_t>(text.GetLength(), N - 1), field);
}

} // namespace

void CWndUserInfo::UpdateUserInfo(LONG ok, LONG userId, LONG sex, const CString& nick, const CString& avatar)
{
    if (CDialogChangeName* profile = CDialogChangeName::GetOpen())
        profile->PostMessage(WM_CLOSE, 0, 0);
    if (!ok || userId == 0 || userId != g_GlobalData.CurrentUser.userId)
        return;
    HallUserRecord user = g_GlobalData.CurrentUser;
    // -1 leaves the sex unchanged; otherwise its lowest bit replaces bit 0 of the role word, so 1
    // turns 0x80 into 0x81.
    if (sex != -1)
        user.roleWord = (user.roleWord & ~1u) | (static_cast<DWORD>(sex) & 1u);
    if (!nick.IsEmpty())
        CutInto(user.nickName, nick);
    if (!avatar.IsEmpty())
        CutInto(user.avatar, avatar);
    g_GlobalData.SetCurrentUser(user);
    // Must follow SetCurrentUser, because ShowUser reads the stored record.
    ShowUser(m_strUserName, 0);
}

void CWndUserInfo::CloseRegisterPopup()
{
    if (m_pRegisterPopup && m_pRegisterPopup->GetSafeHwnd())
        m_pRegisterPopup->PostMessage(WM_CLOSE, 0, 0);
}
