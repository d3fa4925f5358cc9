// The current settings file: player, message switches, fonts, quick words
// and the automatic answer.
#include "global_data.h"

#include <algorithm>
#include <mutex>

namespace {

// The [SETTING] switches of the current file, in the order they are read;
// flag marks those that SaveSettingFlags writes.
struct SettingKey {
    const char16_t* key;
    int CUserSettings::*member;
    // The value LoadUserSettings assigns when the current file has no such key.
    int defaultValue;
    bool flag;
};

using U = CUserSettings;
// A new row is read by LoadUserSettings without further code, and saved by SaveSettingFlags if its
// flag is true. The rows marked false, FirstGotoItem, DefaultChannel and NSELCOLORWORD, are
// written by SavePlayerSettings instead, so another false row needs a write there.
const SettingKey kSettingKeys[] = {
    {u"PopTipMsg", &U::PopTipMsg, 1, true},
    {u"FirstGotoItem", &U::FirstGotoItem, 0, false},
    {u"DefaultHotkey", &U::DefaultHotkey, 0, true},
    {u"HotkeyValue", &U::HotkeyValue, 0, true},
    {u"DefaultChannel", &U::DefaultChannel, 0, false},
    {u"MsnShareMsg", &U::MsnShareMsg, 1, true},
    {u"SpeedMode", &U::SpeedMode, 0, true},
    {u"PrivateChatMsg", &U::PrivateChatMsg, 1, true},
    {u"PublishChatMsg", &U::PublishChatMsg, 1, true},
    {u"InviteMsg", &U::InviteMsg, 1, true},
    {u"VipInOutMsg2", &U::VipInOutMsg2, 0, true},
    {u"NoHornSound", &U::NoHornSound, 0, true},
    {u"NoStageMsg2", &U::NoStageMsg2, 1, true},
    {u"CloseSorvaneOne", &U::CloseSorvaneOne, 0, true},
    {u"CloseSorvaneTwo", &U::CloseSorvaneTwo, 1, true},
    {u"NoCaiTiaoMsg", &U::NoCaiTiaoMsg, 0, true},
    {u"NoFlashMsg", &U::NoFlashMsg, 0, true},
    {u"NoChargeMsg", &U::NoChargeMsg, 0, true},
    {u"NSELCOLORWORD", &U::NSELCOLORWORD, -1, false},
};

// DefaultQuickWords fits this list to the number of slots, so its length need not match
// kQuickWordCount.
const char16_t* const kDefaultQuickWords[] = {
    u"Hello，大家好！",
    u"无聊，无聊，无聊！orz~~",
    u"不早了，我去睡了,各位晚安！",
    u"有帅哥聊聊天吗？",
    u"有MM聊聊天吗？",
    u"谢谢！谢谢！谢谢！",
    u"请把我抱上麦吧",
    u"好了，我要下麦了",
    u"请您先注册用户，再进入房间，就可以和您心仪的女孩子聊天了",
};

const char16_t* const kMessageFilterLabels[] = {
    u"屏蔽公聊信息", u"屏蔽私聊信息", u"屏蔽邀请消息", u"屏蔽用户退出房间信息",
    u"屏蔽道具信息", u"屏蔽彩条信息", u"屏蔽FLASH道具", u"屏蔽公屏的充值信息",
};

const char16_t* const kPresetAutoAnswers[] = {
    u"外出就餐，稍后联系您",
    u"您好，我现在有事不在，一会儿再和您联系",
    u"我去后山和黑山老妖商量吃唐僧的事，有事回来再说",
    u"工作中，请勿打扰",
    u"我正在开会，一会联系您",
    u"我去吃饭了，一会儿再联系",
};

// Limits the font height in both directions, since a LOGFONT height may be negative to mean
// character height and not cell height.
constexpr int kMaxFontHeight = 32;
constexpr const char16_t* kDefaultFaceName = u"宋体";

std::vector<CString> DefaultQuickWords()
{
    std::vector<CString> words(std::begin(kDefaultQuickWords), std::end(kDefaultQuickWords));
    // Slots beyond the built-in words become empty strings, and surplus words would be dropped, so
    // the result always has kQuickWordCount entries.
    words.resize(CUserSettings::kQuickWordCount);
    return words;
}

// A byte member of the font; a value that no byte holds gives the default.
BYTE ReadFontByte(const CString& file, LPCWSTR section, LPCWSTR key)
{
    // Read as an int and checked before the cast, because a plain cast would turn 300 into 44 and
    // -1 into 255; both give 0 here.
    const int value = CSettingsFiles::GetIniInt(file, section, key, 0);
    return value >= 0 && value <= 0xFF ? static_cast<BYTE>(value) : 0;
}

// Fills colour and font from one section, so chat and horn text share the code and differ only in
// the section name. Every missing key has a default, such as height 14.
void LoadTextFormat(const CString& file, LPCWSTR section, TextFormat& format)
{
    using S = CSettingsFiles;
    format.color = static_cast<COLORREF>(S::GetIniInt(file, section, u"TextColor", 0));
    LOGFONTW& font = format.font;
    // A stored 200 becomes 32 and -200 becomes -32, so a damaged file cannot produce huge text.
    font.lfHeight = std::clamp(S::GetIniInt(file, section, u"lfHeight", 14), -kMaxFontHeight, kMaxFontHeight);
    font.lfWidth = S::GetIniInt(file, section, u"lfWidth", 0);
    font.lfWeight = S::GetIniInt(file, section, u"lfWeight", 0);
    font.lfItalic = ReadFontByte(file, section, u"lfItalic");
    font.lfUnderline = ReadFontByte(file, section, u"lfUnderline");
    font.lfStrikeOut = ReadFontByte(file, section, u"lfStrikeOut");
    font.lfCharSet = ReadFontByte(file, section, u"lfCharSet");
    const CString face = S::GetIniString(file, section, u"lfFaceName", kDefaultFaceName);
    // An empty name keeps the face already in the format. Otherwise the array is zeroed first, so
    // no end of a longer old name remains.
    if (!face.IsEmpty()) {
        std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
        WideCopy(font.lfFaceName, LF_FACESIZE, face);
    }
}

// Writes the same keys LoadTextFormat reads; a font member added to one has to be added to the
// other or it is lost between runs.
void SaveTextFormat(const CString& file, LPCWSTR section, const TextFormat& format)
{
    using S = CSettingsFiles;
    const LOGFONTW& font = format.font;
    S::SetIniInt(file, section, u"TextColor", static_cast<int>(format.color));
    S::SetIniInt(file, section, u"lfHeight", font.lfHeight);
    S::SetIniInt(file, section, u"lfWidth", font.lfWidth);
    S::SetIniInt(file, section, u"lfWeight", font.lfWeight);
    S::SetIniInt(file, section, u"lfItalic", font.lfItalic);
    S::SetIniInt(file, section, u"lfUnderline", font.lfUnderline);
    S::SetIniInt(file, section, u"lfStrikeOut", font.lfStrikeOut);
    S::SetIniInt(file, section, u"lfCharSet", font.lfCharSet);
    // Only the characters before the terminator are stored, not the whole fixed array.
    S::SetIniString(file, section, u"lfFaceName", CString(std::u16string_view(font.lfFaceName, WideLength(font.lfFaceName))));
}

// Loading and saving both build their keys here, so the numbering from QuickWord_0 stays the same
// on both sides.
CString QuickWordKey(int index)
{
    return CString(FormatText(u"QuickWord_%d", index));
}

} // namespace

// Gives code outside this file its own copy of the built-in words; the current QuickWords are not
// touched.
std::vector<CString> CUserSettings::BuiltInQuickWords()
{
    return DefaultQuickWords();
}

void CGlobalData::FillBuiltInLists()
{
    QuickWords = DefaultQuickWords();
    MessageFilterLabels.assign(std::begin(kMessageFilterLabels), std::end(kMessageFilterLabels));
    PresetAutoAnswers.assign(std::begin(kPresetAutoAnswers), std::end(kPresetAutoAnswers));
}

// Reads everything that belongs to the current settings file, and the per-user files with it. The
// lock is held throughout, so the room loaders, which ask for the settings file again, get the
// same one as long as switches go through SwitchSettingsFile.
void CGlobalData::LoadUserSettings()
{
    std::lock_guard<CCriticalSection> lock(GetSettingsLock());
    const CString file = GetSettingsFile();
    Mute = GetIniInt(file, u"PLAYER", u"Mute", 0);
    Volume = GetIniInt(file, u"PLAYER", u"Volume", 100);
    for (const SettingKey& setting : kSettingKeys)
        this->*setting.member = GetIniInt(file, u"SETTING", setting.key, setting.defaultValue);
    LoadFavouriteRooms();
    LoadRecentRooms();
    // This and LoadGreetings choose their files by CurrentUser.userId, so the current user has to
    // be set before the settings are loaded.
    LoadUserDatFile();
    LoadLastAccount();
    LoadGreetings();
    AutoAnswerStatus = GetIniInt(file, u"AUTOSNAWER", u"Status", 0);
    AutoAnswerText = GetIniString(file, u"AUTOSNAWER", u"Answer", u"");
    LoadTextFormat(file, u"CHATTEXTINFO", ChatTextFormat);
    LoadTextFormat(file, u"HORNTEXTINFO", HornTextFormat);

    // The words are gathered apart from QuickWords because only the whole set shows whether the
    // user has any.
    std::vector<CString> words;
    bool anySet = false;
    for (int i = 0; i < kQuickWordCount; ++i) {
        words.push_back(GetIniString(file, u"QUICKWORD", QuickWordKey(i), u""));
        anySet = anySet || !words.back().IsEmpty();
    }
    // One word that is not empty is enough to keep the user's set, blanks included: with only
    // QuickWord_3 filled, the other slots stay empty. If all are empty, the built-in words are
    // used.
    QuickWords = anySet ? std::move(words) : DefaultQuickWords();
}

// Makes Config\<name> the current file and loads it; a null name goes back to the main file. Later
// saves go to the new file, so changes meant for the old one must be saved before the call.
void CGlobalData::SwitchSettingsFile(const char16_t* name)
{
    std::lock_guard<CCriticalSection> lock(GetSettingsLock());
    const CString file = name ? CString(FormatText(u"Config\\%s", name)) : CString(kMainFile);
    SetSettingsFile(file);
    // The file is prepared before the load, and a returned stream is closed at once so that it is
    // not still open while the settings are read.
    if (std::FILE* created = CreateUnicodeIniFile(AppPath + file))
        std::fclose(created);
    LoadUserSettings();
}

void CGlobalData::SavePlayerSettings()
{
    // One file for the whole save, even when the login flow switches the
    // current file meanwhile on another thread.
    std::lock_guard<CCriticalSection> lock(GetSettingsLock());
    const CString file = GetSettingsFile();
    SetIniInt(file, u"SETTING", u"FirstGotoItem", FirstGotoItem);
    SetIniInt(file, u"SETTING", u"DefaultChannel", DefaultChannel);
    SetIniInt(file, u"PLAYER", u"Mute", Mute);
    SetIniInt(file, u"PLAYER", u"Volume", Volume);
    SetIniInt(file, u"SETTING", u"NSELCOLORWORD", NSELCOLORWORD);
    // Also empties the greetings in memory, so they are gone after this save until LoadGreetings
    // runs again.
    SaveGreetings();
    // Locks the settings again while this function holds them, which works only because the lock
    // is re-entrant.
    SaveAutoAnswer();
    SaveUserDatFile();
    SaveFavouriteRooms();
    SaveRecentRooms();
}

// Writes just the rows of kSettingKeys marked as flags, then tells the listeners once for the
// whole set.
void CGlobalData::SaveSettingFlags()
{
    {
        std::lock_guard<CCriticalSection> lock(GetSettingsLock());
        const CString file = GetSettingsFile();
        for (const SettingKey& setting : kSettingKeys)
            if (setting.flag)
                SetIniInt(file, u"SETTING", setting.key, this->*setting.member);
    }
    // Outside the block, so the lock taken here is released before the listeners run.
    Notices.SettingsChanged.Notify(SettingsKind::Flags);
}

// Saves both text formats together, so one Fonts notice covers a change to either.
void CGlobalData::SaveFonts()
{
    {
        std::lock_guard<CCriticalSection> lock(GetSettingsLock());
        const CString file = GetSettingsFile();
        SaveTextFormat(file, u"CHATTEXTINFO", ChatTextFormat);
        SaveTextFormat(file, u"HORNTEXTINFO", HornTextFormat);
    }
    Notices.SettingsChanged.Notify(SettingsKind::Fonts);
}

void CGlobalData::SaveQuickWords()
{
    std::lock_guard<CCriticalSection> lock(GetSettingsLock());
    const CString file = GetSettingsFile();
    for (int i = 0; i < kQuickWordCount; ++i) {
        // Every slot is written, and slots beyond the end of the list get an empty string;
        // otherwise words from a longer earlier list would come back at the next load. If all
        // slots are saved empty, that load brings back the built-in words.
        const CString word = i < static_cast<int>(QuickWords.size()) ? QuickWords[i] : CString();
        SetIniString(file, u"QUICKWORD", QuickWordKey(i), word);
    }
}

// Takes the lock itself because it can be called alone as well as from SavePlayerSettings. The
// section name must keep the spelling LoadUserSettings reads.
void CGlobalData::SaveAutoAnswer()
{
    std::lock_guard<CCriticalSection> lock(GetSettingsLock());
    const CString file = GetSettingsFile();
    SetIniInt(file, u"AUTOSNAWER", u"Status", AutoAnswerStatus);
    SetIniString(file, u"AUTOSNAWER", u"Answer", AutoAnswerText);
}
