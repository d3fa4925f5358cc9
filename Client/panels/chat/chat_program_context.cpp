/*
 * Answers the chat builders' questions about the viewer, settings, time, preferences and gift
 * props. The classes hold no state: they read the global data object or the system clock at each
 * call, so a changed setting shows in the next answer. Only the prop lookup takes a lock here.
 */
#include "chat_program_context.h"

#include "global_data.h"
#include "web_links.h"

#include <ctime>
#include <iterator>
#include <mutex>

namespace {

// A fixed-size text field up to its first NUL.
CString FixedText(const char16_t* text, int capacity)
{
    int length = 0;
    // The capacity test comes first, so a field filled to its last character, with no NUL, is not
    // read past its end.
    while (length < capacity && text[length])
        ++length;
    return CString(text, length);
}

// tm_mon counts from 0, so January becomes 1; tm_mday already counts from 1. The year is dropped.
ChatTime FromTm(const std::tm& t) { return {t.tm_hour, t.tm_min, t.tm_sec, t.tm_mon + 1, t.tm_mday}; }

} // namespace

// Searches the catalogue in order, so the first entry wins if an id occurs twice. When it returns
// false, prop is left as the caller passed it.
bool CProgramChatProps::GetProp(DWORD propId, ChatProp& prop) const
{
    // Held until return, so the null test, the search and the copying of the texts all happen
    // under one lock.
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    if (!g_GlobalData.CurrentProps)
        return false;
    for (const PropInfo& p : *g_GlobalData.CurrentProps) {
        if (static_cast<DWORD>(p.ID) != propId)
            continue;
        prop.name = FixedText(p.Name, static_cast<int>(std::size(p.Name)));
        prop.unit = FixedText(p.UNIT, static_cast<int>(std::size(p.UNIT)));
        prop.picture = FixedText(p.GIFPATH, static_cast<int>(std::size(p.GIFPATH)));
        return true;
    }
    return false;
}

DWORD CProgramChatViewer::UserId() const { return static_cast<DWORD>(g_GlobalData.CurrentUser.userId); }
DWORD CProgramChatViewer::RoleWord() const { return g_GlobalData.OwnRoomUser.roleWord; }
DWORD CProgramChatViewer::ExFlags() const { return static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags); }
DWORD CProgramChatViewer::HallRoleWord() const { return g_GlobalData.CurrentUser.roleWord; }
CString CProgramChatViewer::Name() const { return FixedText(g_GlobalData.CurrentUser.nickName, 32); }

CString CProgramChatSettings::AppPath() const { return g_GlobalData.AppPath; }
CString CProgramChatSettings::FacePath(const CString& code) const { return g_GlobalData.GetFacePath(code); }
// Returns a reference into the global data, as WordFilter does, so the caller sees later changes
// to the list.
const std::vector<CString>& CProgramChatSettings::ColorBarItems() const { return g_GlobalData.ColorBarItems; }
const std::vector<CString>& CProgramChatSettings::WordFilter() const { return g_GlobalData.WordFilter; }
COLORREF CProgramChatSettings::ChatBackColor() const { return RGB(0xFF, 0xFF, 0xFF); }
int CProgramChatSettings::PartnerId() const { return g_GlobalData.GetPartnerId(); }
CString CProgramChatSettings::RoomBuyLink() const { return g_GlobalData.RoomBuyDotmoney; }
CString CProgramChatSettings::WinningPageLink() const { return g_GlobalData.WinningPage; }
CString CProgramChatSettings::DownloadAndroidLink() const { return g_GlobalData.DownloadAndroid; }
CString CProgramChatSettings::SignUrl(const CString& url) const { return ::SignUrl(url); }

ChatTime CProgramChatClock::LocalTime() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own buffer, whereas localtime shares one between calls.
    localtime_r(&now, &local);
    return FromTm(local);
}

bool CProgramChatClock::LocalTimeAt(long long seconds, ChatTime& time) const
{
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Times before 1970 are refused along with those that cannot be converted; time is then left
    // untouched.
    if (seconds < 0 || !localtime_r(&at, &local))
        return false;
    time = FromTm(local);
    return true;
}

int CProgramChatPreferences::PrivateChatShown() const { return g_GlobalData.PrivateChatMsg; }
int CProgramChatPreferences::PublicChatShown() const { return g_GlobalData.PublishChatMsg; }
int CProgramChatPreferences::ColourBarsHidden() const { return g_GlobalData.NoCaiTiaoMsg; }
int CProgramChatPreferences::AutoReplyStatus() const { return g_GlobalData.AutoAnswerStatus; }
CString CProgramChatPreferences::CustomAutoReply() const { return g_GlobalData.AutoAnswerText; }
const std::vector<CString>& CProgramChatPreferences::SavedAutoReplies() const { return g_GlobalData.PresetAutoAnswers; }
const TextFormat* CProgramChatPreferences::ChatTextFormat() const { return g_GlobalData.GetChatTextFormat(); }
DWORD CProgramChatPreferences::OwnState() const { return static_cast<DWORD>(g_GlobalData.CurrentUser.secondFlags); }
