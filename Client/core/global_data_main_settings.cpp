// Config\Config.ini: window placement, general options, theme, folders and
// the cached partner sites.
#include "global_data.h"

#include "autostart.h"
#include "paths.h"
#include "ui_services.h"

#include <algorithm>
#include <climits>
#include <mutex>

namespace {

constexpr const char16_t* kMain = CSettingsFiles::kMainFile;
// The minimum sizes are also the default right and bottom edges in LoadFrameInfo. With left and
// top at 0, a file without a frame entry gives a window of exactly 1021 by 736.
constexpr LONG kMinFrameWidth = 1021;
constexpr LONG kMinFrameHeight = 736;

// Brings the wide results of NormalizeSpan back into the range of a 32-bit int, so that extreme
// coordinates stop at the limit and do not wrap.
LONG ClampToLong(long long value)
{
    return static_cast<LONG>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Moves a side off the screen's left or top edge back to 0 (keeping the
// size) and widens a span below the minimum, pulling it back onto the screen
// when the screen size is known. Computed wide: the file may hold anything.
void NormalizeSpan(LONG& low, LONG& high, LONG minimum, LONG screen)
{
    long long lo = low;
    long long hi = high;
    // A span of -50 to 1100 becomes 0 to 1150: the right side moves by the same 50, so the width
    // stays 1150.
    if (lo < 0) {
        hi -= lo;
        lo = 0;
    }
    // With a minimum of 1021 and a screen of 1920, a span of 1500 to 1700 is first widened to
    // 2521, then pulled back to 899 to 1920. A span that is already wide enough is not moved here,
    // and a screen of 0 means the size is unknown.
    if (hi - lo < minimum) {
        hi = lo + minimum;
        if (screen > 0 && hi > screen) {
            hi = screen;
            lo = static_cast<long long>(screen) - minimum;
        }
    }
    low = ClampToLong(lo);
    high = ClampToLong(hi);
}

} // namespace

// Loads everything that does not depend on the logged-in user. The order matters: the theme comes
// before the advertisement links, which ask for a colour, and the branding comes before
// CompleteAdLinks, which extends two of its values.
void CGlobalData::LoadMainSettings()
{
    std::lock_guard<CCriticalSection> lock(GetSettingsLock());
    LoadFrameInfo();
    RunStartup = GetIniInt(kMain, u"SETTING", u"RunStartup", 0);
    NetworkArea = GetIniInt(kMain, u"SETTING", u"NetworkArea", 0);
    MoneyNoticeNum = GetIniInt(kMain, u"SETTING", u"MoneyNoticeNum", 1000000);
    MoneyNoticeAble = GetIniInt(kMain, u"SETTING", u"MoneyNoticeAble", 1);
    MikeDownNoticeAble = GetIniInt(kMain, u"SETTING", u"MikeDownNoticeAble", 1);
    Language = GetIniString(kMain, u"SETTING", u"Language", u"");
    ROOMMODE = GetIniInt(kMain, u"SETTING", u"ROOMMODE", 0);
    FRISTSELECT = GetIniInt(kMain, u"SETTING", u"FRISTSELECT", 0);
    NEEDSHOWUPDATE = GetIniInt(kMain, u"SETTING", u"NEEDSHOWUPDATE", 0);
    DelCache = GetIniInt(kMain, u"SETTING", u"DelCache", 0);
    SelectVideo = GetIniInt(kMain, u"SETTING", u"SelectVideo", 0);
    SelectMike = GetIniInt(kMain, u"SETTING", u"SelectMike", 0);
    // Before any window exists.
    ApplyTheme();
    LoadBranding();
    LoadMachineId();
    CompleteAdLinks();
    // Gives QuickWords its built-in content, which LoadUserSettings later replaces if the user's
    // file holds words of its own.
    FillBuiltInLists();
    LoadColorBars();
    SetUpFolders();
    LoadPartnerSites();
}

void CGlobalData::LoadFrameInfo()
{
    OnTheTop = GetIniInt(kMain, u"FRAMEINFO", u"OnTheTop", 0);
    Maxsize = GetIniInt(kMain, u"FRAMEINFO", u"Maxsize", 0);
    FrameRect.left = GetIniInt(kMain, u"FRAMEINFO", u"FrameLeft", 0);
    FrameRect.top = GetIniInt(kMain, u"FRAMEINFO", u"FrameTop", 0);
    FrameRect.right = GetIniInt(kMain, u"FRAMEINFO", u"FrameRight", kMinFrameWidth);
    FrameRect.bottom = GetIniInt(kMain, u"FRAMEINFO", u"FrameBottom", kMinFrameHeight);
    // Stays 0 by 0 without UI services, which tells NormalizeSpan not to pull the window back onto
    // a screen.
    SIZE screen = {0, 0};
    if (IUiServices* ui = GetUiServices())
        screen = ui->GetScreenSize();
    NormalizeSpan(FrameRect.left, FrameRect.right, kMinFrameWidth, screen.cx);
    NormalizeSpan(FrameRect.top, FrameRect.bottom, kMinFrameHeight, screen.cy);
}

void CGlobalData::ApplyTheme()
{
    FrameColor = GetIniInt(kMain, u"SETTING", u"FrameColor", 1);
    // The value 1 stands for no colour of the user's own, and a missing key gives it too; the
    // colour then comes from the deployment's diy.ini.
    if (FrameColor == 1)
        FrameColor = GetIniInt(u"diy.ini", u"FRAME", u"FrameColor", 0);
    DefaultColor = GetIniInt(kMain, u"SETTING", u"DefaultColor", 1);
    if (IUiServices* ui = GetUiServices()) {
        // A nonzero DefaultColor wins over any FrameColor, so a saved colour has no effect on the
        // theme until DefaultColor is 0.
        if (DefaultColor != 0)
            ui->SetDefaultTheme();
        else
            ui->SetThemeColor(static_cast<COLORREF>(FrameColor));
    }
}

void CGlobalData::SetUpFolders()
{
    TempPath = GetIniString(kMain, u"SETTING", u"TempPath", u"");
    // Only the built-in folder is created here; a path set in the file is taken as it stands.
    if (TempPath.IsEmpty()) {
        TempPath = AppPath + u"Temporary";
        CreateDirectoryPath(TempPath);
    }

    CString parent = AppPath;
    // The trailing slash has to go first, or ReverseFind would stop at it and the cache would land
    // inside the application folder. From "/opt/app/" the steps give "/opt/app", then "/opt/" and
    // finally "/opt/ZWCache".
    parent.TrimRight(u'/');
    const int cut = parent.ReverseFind(u'/');
    CacheFolder = cut >= 0 ? parent.Left(cut + 1) + u"ZWCache" : AppPath + u"Cache";
    const CString ownCache = AppPath + u"Cache";
    // The comparison matters when no parent was found: CacheFolder is then this very folder, and
    // deleting it would throw away the cache in use.
    if (DirectoryExists(ownCache) && NativePath(ownCache) != NativePath(CacheFolder))
        DeleteFolderTree(ownCache);
}

void CGlobalData::LoadPartnerSites()
{
    if (PartnerSiteCount != 0)
        return; // the client login already filled the list
    // The count comes from the file and bounds writes into a fixed array, so a negative value
    // becomes 0 and a large one kMaxPartnerSites.
    const int count = std::clamp(GetIniInt(kMain, u"PRATER", u"InfoLen", 0), 0, kMaxPartnerSites);
    for (int i = 0; i < count; ++i) {
        PartnerSite& site = PartnerSites[i];
        const CString name = GetIniString(kMain, u"PRATER", CString(FormatText(u"Info%d", i)), u"Ostrel");
        std::fill(std::begin(site.name), std::end(site.name), u'\0');
        WideCopy(site.name, std::size(site.name), name);
        // An entry without an id of its own takes our partner id.
        site.id = GetIniInt(kMain, u"PRATER", CString(FormatText(u"InfoID%d", i)), GetPartnerId());
    }
    PartnerSiteCount = count;
}

// Called by SaveMainSettings with the settings lock held. Entries beyond the count may remain in
// the file, but LoadPartnerSites reads no further than InfoLen.
void CGlobalData::SavePartnerSites()
{
    const int count = std::clamp(PartnerSiteCount, 0, kMaxPartnerSites);
    SetIniInt(kMain, u"PRATER", u"InfoLen", count);
    for (int i = 0; i < count; ++i) {
        SetIniString(kMain, u"PRATER", CString(FormatText(u"Info%d", i)), PartnerSites[i].name);
        SetIniInt(kMain, u"PRATER", CString(FormatText(u"InfoID%d", i)), PartnerSites[i].id);
    }
}

// RunStartup, NetworkArea and DefaultColor are not written here; SaveStartup and SaveDefaultColor
// do that.
void CGlobalData::SaveMainSettings()
{
    {
        std::lock_guard<CCriticalSection> lock(GetSettingsLock());
        SetIniInt(kMain, u"FRAMEINFO", u"OnTheTop", OnTheTop);
        SetIniInt(kMain, u"FRAMEINFO", u"Maxsize", Maxsize);
        SetIniInt(kMain, u"FRAMEINFO", u"FrameLeft", FrameRect.left);
        SetIniInt(kMain, u"FRAMEINFO", u"FrameTop", FrameRect.top);
        SetIniInt(kMain, u"FRAMEINFO", u"FrameRight", FrameRect.right);
        SetIniInt(kMain, u"FRAMEINFO", u"FrameBottom", FrameRect.bottom);
        SetIniString(kMain, u"SETTING", u"Language", Language);
        SetIniInt(kMain, u"SETTING", u"ROOMMODE", ROOMMODE);
        SetIniInt(kMain, u"SETTING", u"FRISTSELECT", FRISTSELECT);
        // Takes the settings lock a second time on this thread, so that lock has to be re-entrant.
        // It also sends its own FrameColor notice, which listeners get before the Main one.
        SaveFrameColor();
        SetIniInt(kMain, u"SETTING", u"MoneyNoticeNum", MoneyNoticeNum);
        SetIniInt(kMain, u"SETTING", u"MoneyNoticeAble", MoneyNoticeAble);
        SetIniInt(kMain, u"SETTING", u"MikeDownNoticeAble", MikeDownNoticeAble);
        SetIniInt(kMain, u"SETTING", u"NEEDSHOWUPDATE", NEEDSHOWUPDATE);
        SavePartnerSites();
    }
    // Sent after the block has closed, so this function has released its hold on the lock before
    // the listeners run.
    Notices.SettingsChanged.Notify(SettingsKind::Main);
}

void CGlobalData::SaveFrameColor()
{
    {
        std::lock_guard<CCriticalSection> lock(GetSettingsLock());
        // The colour the UI is showing replaces the member before it is saved; without UI services
        // the member is written as it is.
        if (IUiServices* ui = GetUiServices())
            FrameColor = static_cast<int>(ui->GetThemeColor());
        SetIniInt(kMain, u"SETTING", u"FrameColor", FrameColor);
    }
    Notices.SettingsChanged.Notify(SettingsKind::FrameColor);
}

void CGlobalData::SaveMoneyNotice()
{
    {
        std::lock_guard<CCriticalSection> lock(GetSettingsLock());
        SetIniInt(kMain, u"SETTING", u"MoneyNoticeNum", MoneyNoticeNum);
        SetIniInt(kMain, u"SETTING", u"MoneyNoticeAble", MoneyNoticeAble);
    }
    Notices.SettingsChanged.Notify(SettingsKind::MoneyNotice);
}

// Only stores the choice. It neither changes the theme nor sends a notice; ApplyTheme acts on the
// value when it next runs.
void CGlobalData::SaveDefaultColor(int flag)
{
    std::lock_guard<CCriticalSection> lock(GetSettingsLock());
    DefaultColor = flag;
    SetIniInt(kMain, u"SETTING", u"DefaultColor", flag);
}

void CGlobalData::SaveStartup()
{
    {
        std::lock_guard<CCriticalSection> lock(GetSettingsLock());
        SetIniInt(kMain, u"SETTING", u"RunStartup", RunStartup);
        SetIniInt(kMain, u"SETTING", u"NetworkArea", NetworkArea);
        // Runs under the same lock as the write, so the autostart entry and the saved switch
        // change together.
        ApplyAutorun();
    }
    Notices.SettingsChanged.Notify(SettingsKind::Startup);
}

// Any nonzero RunStartup registers the program with the argument "hide". Both branches must use
// the same entry name, or switching off would leave the entry behind.
void CGlobalData::ApplyAutorun()
{
    if (RunStartup)
        SetAutostartEntry(u"Lanmoor", {u"hide"});
    else
        RemoveAutostartEntry(u"Lanmoor");
}
