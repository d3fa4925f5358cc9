/*
 * Holds the look of the whole client: the palette, the pictures, the fonts and the frame sizes,
 * all reached through g_SkinManager. A theme is one hue and one saturation, which TintColor gives
 * to a colour while keeping its lightness. SetThemeColor and SetDefaultTheme change the theme and
 * then call ReloadSkinBitmaps, which recomputes the palette at once and drops the pictures, so
 * that Bitmap loads and tints each again when it is next asked for. Level and VIP pictures and the
 * animated badges load on first use too, but stay untinted and survive a theme change.
 */
#include "skin_manager.h"

#include "paths.h"
#include "profile.h"
#include "skin_color.h"
#include "winuser.h"

#include <iterator>
#include <vector>

CSkinManager g_SkinManager;

namespace {

// By SkinImage.
const char16_t* const kPictureFiles[] = {
    u"main_topmid.bmp", // MainTopMid
    u"main_topleft.bmp", // MainTopLeft
    u"main_topright.bmp", // MainTopRight
    u"main_left.bmp", // MainLeft
    u"main_right.bmp", // MainRight
    u"main_bottommid.bmp", // MainBottomMid
    u"main_bottomleft.bmp", // MainBottomLeft
    u"main_bottomright.bmp", // MainBottomRight
    u"main_head_bk.bmp", // MainHeadBk
    u"min.bmp", // MinButton
    u"max.bmp", // MaxButton
    u"restore.bmp", // RestoreButton
    u"close.bmp", // CloseButton
    u"menu.bmp", // MenuButton
    u"close2.bmp", // PopupCloseButton
    u"dlg_topmid.bmp", // DlgTopMid
    u"dlg_topleft.bmp", // DlgTopLeft
    u"dlg_topright.bmp", // DlgTopRight
    u"dlg_left.bmp", // DlgLeft
    u"dlg_right.bmp", // DlgRight
    u"dlg_bottommid.bmp", // DlgBottomMid
    u"dlg_bottomleft.bmp", // DlgBottomLeft
    u"dlg_bottomright.bmp", // DlgBottomRight
    u"dlg_btn.bmp", // DlgButton
    u"dlg_bk1.bmp", // DlgBk1
    u"mini_task_top.bmp", // MiniTaskTop
    u"listctrl_head_bk.bmp", // ListHeadBk
    u"listctrl_head_splitter.bmp", // ListHeadSplitter
    u"listctrl_head_arrow.bmp", // ListHeadArrow
    u"listctrl_item.bmp", // ListItem
    u"horn_bar_bk.bmp", // HornBarBk
    u"horn_bar_bk2.bmp", // HornBarBk2
    u"chat_toolbar_bk.bmp", // ChatToolbarBk
    u"chat_toolbar_bk2.bmp", // ChatToolbarBk2
    u"btns_default.bmp", // DefaultButtons
    u"tree_parent_item.bmp", // TreeParentItem
    u"tree_child_item.bmp", // TreeChildItem
    u"tree_item_arrow.bmp", // TreeItemArrow
    u"comobobox_arrow.bmp", // ComboArrow
    u"main_user_btn.bmp", // MainUserButton
    u"head_listbox.bmp", // HeadListBox
};
// Catches a name added to or missing from just one side. It cannot see two names in the wrong
// order, and the order decides which picture an index loads.
static_assert(std::size(kPictureFiles) == static_cast<size_t>(SkinImage::Count));

// Pairs a colour member with its untinted value. Tinting discards the old hue and saturation, so
// each theme change must start from base and not from the member's present colour.
struct PaletteEntry {
    COLORREF CSkinManager::*member;
    COLORREF base;
};

// The values are COLORREFs, so 0x0000FF is red. Black entries stay black in each theme, because at
// lightness 0 all three channels come out as 0.
const PaletteEntry kPalette[] = {
    {&CSkinManager::ItemTextColor, 0x000000},     {&CSkinManager::DarkGreenTextColor, 0x0F3800},
    {&CSkinManager::BlueTextColor, 0x8A571F},     {&CSkinManager::DarkGreyTextColor, 0x292929},
    {&CSkinManager::RedTextColor, 0x0000FF},      {&CSkinManager::DialogColor, 0xFCF9F1},
    {&CSkinManager::GreyBorderColor, 0xBFC2C6},   {&CSkinManager::PanelColor, 0xFCF9F1},
    {&CSkinManager::LineColor, 0xEBAC62},         {&CSkinManager::SettingsPageColor, 0xFFFFFF},
    {&CSkinManager::LightPanelColor, 0xFFFBF6},   {&CSkinManager::ChatNoticeBackColor, 0xFDF4EA},
    {&CSkinManager::FrameBackColor, 0xFCF9F1},    {&CSkinManager::ButtonBackColor, 0xFAEDCD},
    {&CSkinManager::ListBackColor, 0xFFFFFF},     {&CSkinManager::PaleLineColor, 0xEBE0CE},
    {&CSkinManager::CaptionTextColor, 0x000000},  {&CSkinManager::StaticTextColor, 0x000000},
    {&CSkinManager::EditTextColor, 0x000000},     {&CSkinManager::LevelBarColor, 0xECC68B},
    {&CSkinManager::SeparatorColor, 0xFDF8EE},
};

// A missing file or key gives an empty string, which LoadFrameIcons takes as not set. Values are
// cut at MAX_PATH - 1 characters.
CString DiyValue(const char16_t* key)
{
    char16_t buffer[MAX_PATH] = {};
    GetPrivateProfileStringW(u"FRAME", key, u"", buffer, MAX_PATH, GetAppPath() + u"diy.ini");
    return CString(buffer);
}

// Clearing the handle lets the same slot be freed again or refilled without a double delete.
void Free(HBITMAP& h)
{
    if (h)
        DeleteObject(h);
    h = nullptr;
}

} // namespace

CSkinManager::CSkinManager() = default;

CSkinManager::~CSkinManager()
{
    DeleteSkinBitmaps();
    for (HBITMAP& h : m_hHostLevels)
        Free(h);
    Free(m_hRedVip);
    Free(m_hPurpleVip);
    Free(m_hLogoBitmap);
    if (m_hFrameIcon)
        DestroyIcon(m_hFrameIcon);
}

CString CSkinManager::SkinFolder() { return GetAppPath() + u"Skins\\CorvixClient\\Main\\"; }

// Stores the values and no more; the palette and pictures follow at the next ReloadSkinBitmaps.
void CSkinManager::SetHue(BYTE hue, BYTE saturation)
{
    m_byHue = hue;
    m_bySaturation = saturation;
}

COLORREF CSkinManager::HslToColor(int hue, int saturation, int lightness)
{
    // Each part keeps its low 8 bits and is not clamped: a hue of 256 becomes 0, and so does a
    // saturation of 256.
    DWORD hsl = (static_cast<DWORD>(hue & 0xFF) << 16) | (static_cast<DWORD>(saturation & 0xFF) << 8) |
                static_cast<DWORD>(lightness & 0xFF);
    return SwapRedBlue(HslToRgb(hsl));
}

COLORREF CSkinManager::TintColor(COLORREF color) const
{
    // The default theme shows the colours as they were designed, so the stored hue and saturation
    // are ignored while the flag is set.
    if (m_bDefaultTheme)
        return color;
    DWORD hsl = RgbToHsl(SwapRedBlue(color & 0xFFFFFF));
    // Lightness alone comes from the colour. 0xEEB294 is 148, 178, 238 in red, green and blue,
    // which gives lightness 193, and that is kept under each theme. Greys take on the theme's
    // colour as well, and a grey theme, with saturation 0, turns everything grey.
    DWORD themed = (static_cast<DWORD>(m_byHue) << 16) | (static_cast<DWORD>(m_bySaturation) << 8) | (hsl & 0xFF);
    return SwapRedBlue(HslToRgb(themed));
}

// Tints the bitmap in place, so it should run once on a freshly loaded picture. The bitmap must
// not be selected into a DC meanwhile, as GetDIBits and SetDIBits require.
void CSkinManager::RecolorBitmap(HBITMAP bitmap, COLORREF key) const
{
    if (!bitmap || m_bDefaultTheme)
        return;
    BITMAP bm{};
    if (!GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
    int stride = ((bm.bmWidth * 3 + 3) / 4) * 4;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * bm.bmHeight);
    HDC screen = GetDC(nullptr);
    // Pixels are written back only after a complete read; otherwise the bitmap keeps its old
    // colours.
    if (GetDIBits(screen, bitmap, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS) == bm.bmHeight) {
        for (int y = 0; y < bm.bmHeight; ++y) {
            BYTE* p = pixels.data() + static_cast<size_t>(y) * stride;
            for (int x = 0; x < bm.bmWidth; ++x, p += 3) {
                // The bytes of a 24-bit DIB run blue, green, red, so they are turned round to
                // build a COLORREF.
                COLORREF c = RGB(p[2], p[1], p[0]);
                // Key pixels must keep their exact value, or the transparent blits would no longer
                // leave them out.
                if (c == key)
                    continue;
                COLORREF t = TintColor(c);
                p[0] = GetBValue(t), p[1] = GetGValue(t), p[2] = GetRValue(t);
            }
        }
        SetDIBits(screen, bitmap, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    }
    ReleaseDC(nullptr, screen);
}

// Returns a bitmap the caller owns, or null if the file cannot be loaded. kNoTint as the key skips
// the recolouring; other keys name the colour to spare.
HBITMAP CSkinManager::LoadBitmap(const CString& path, COLORREF key) const
{
    auto bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (bitmap && key != kNoTint)
        RecolorBitmap(bitmap, key);
    return bitmap;
}

void CSkinManager::SetThemeColor(COLORREF color)
{
    // The flag must go before the reload, because TintColor and RecolorBitmap change nothing while
    // it is set. The save hook is called just when the flag really changes, and it is given the
    // flag and not the colour.
    if (m_bDefaultTheme) {
        m_bDefaultTheme = FALSE;
        if (m_pfnSaveDefaultColor)
            m_pfnSaveDefaultColor(0);
    }
    ThemeColor = color;
    DWORD hsl = RgbToHsl(SwapRedBlue(color & 0xFFFFFF));
    // Hue and saturation must be in place before ReloadSkinBitmaps tints the palette with them.
    // The lightness of the theme colour is not used for tinting.
    SetHue(static_cast<BYTE>(hsl >> 16), static_cast<BYTE>(hsl >> 8));
    ReloadSkinBitmaps();
}

void CSkinManager::SetDefaultTheme()
{
    if (m_bDefaultTheme)
        return;
    // Set before the reload, which works out ThemeDarkColor from it.
    ThemeColor = 0;
    m_bDefaultTheme = TRUE;
    ReloadSkinBitmaps();
    if (m_pfnSaveDefaultColor)
        m_pfnSaveDefaultColor(1);
}

int CSkinManager::ReloadSkinBitmaps()
{
    // Halves each channel with integer division: 200, 100, 50 becomes 100, 50, 25.
    ThemeDarkColor = RGB(GetRValue(ThemeColor) / 2, GetGValue(ThemeColor) / 2, GetBValue(ThemeColor) / 2);
    for (const PaletteEntry& e : kPalette)
        this->*e.member = TintColor(e.base);
    // Windows still drawing with an old picture hold their own share of it;
    // the others ask again when they next paint.
    DeleteSkinBitmaps();
    return 1;
}

void CSkinManager::DeleteSkinBitmaps()
{
    for (int i = 0; i < kPictureCount; ++i) {
        Free(m_pictures[i]);
        // Must be cleared along with the picture; with the mark left set, Bitmap would go on
        // returning null and never load it again.
        m_pictureTried[i] = false;
    }
}

// Returns a picture the manager goes on owning, so callers must not delete it. Null means an index
// outside the table or a file that did not load, and callers have to expect it.
HBITMAP CSkinManager::Bitmap(SkinImage which)
{
    const int i = static_cast<int>(which);
    if (i < 0 || i >= kPictureCount)
        return nullptr;
    // The mark is set even when the load fails, so a missing file costs one disk access and not
    // one at each paint. DeleteSkinBitmaps allows a new try.
    if (!m_pictureTried[i]) {
        m_pictureTried[i] = true;
        m_pictures[i] = LoadBitmap(SkinFolder() + kPictureFiles[i], kSkinKey);
    }
    return m_pictures[i];
}

// Reads the frame's own pictures from the names in diy.ini, taken relative to the program folder,
// and sets the frame sizes. Each old picture is released before its successor is loaded, so a
// second call picks up changed settings.
int CSkinManager::LoadFrameIcons()
{
    CString icon = DiyValue(u"FrameIcon");
    if (m_hFrameIcon)
        DestroyIcon(m_hFrameIcon);
    m_hFrameIcon = icon.IsEmpty() ? nullptr
                                  : static_cast<HICON>(LoadImageW(nullptr, GetAppPath() + icon, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    if (!m_hFrameIcon)
        m_hFrameIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(128));
    ICONINFO info{};
    // GetIconInfo hands out two new bitmaps that belong to the caller, so both are deleted after
    // the size is read. If the colour bitmap cannot be read, the stored size stays as it was.
    if (GetIconInfo(m_hFrameIcon, &info)) {
        BITMAP bm{};
        if (GetObjectW(info.hbmColor, sizeof bm, &bm))
            m_nFrameIconWidth = bm.bmWidth, m_nFrameIconHeight = bm.bmHeight;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    CString logoPicture = DiyValue(u"FrameLogo");
    // Freed even when no new name is set, so that a logo removed from the settings disappears.
    m_logoPicture.Free();
    if (!logoPicture.IsEmpty())
        m_logoPicture.Load(GetAppPath() + logoPicture);
    CString logo = DiyValue(u"Logo");
    Free(m_hLogoBitmap);
    // Loaded untinted, so the logo keeps its own colours under each theme, and a theme change does
    // not touch it.
    if (!logo.IsEmpty())
        m_hLogoBitmap = LoadBitmap(GetAppPath() + logo, kNoTint);
    // These sizes are fixed and do not depend on which pictures were found above.
    m_nTitleBarHeight = 106, m_nLeftBorder = 6, m_nBottomBorder = 27, m_nRightBorder = 6;
    m_nMinButtonWidth = 32, m_nMaxButtonWidth = 33, m_nCloseButtonWidth = 38, m_nCloseButtonHeight = 27;
    m_nMenuButtonWidth = 66, m_nMenuButtonHeight = 21, m_nPopupCloseWidth = 36, m_nPopupCloseHeight = 27;
    return 1;
}

int CSkinManager::CreateFonts()
{
    // The stock GUI font supplies each field that a row leaves at null or 0.
    LOGFONTW base{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof base, &base);
    struct Row {
        CFont CSkinManager::*font;
        const char16_t* face; // null: the stock face
        LONG height;          // 0: the stock height
        LONG weight;          // 0: the stock weight
        BYTE underline;
    };
    // A negative height asks for the height of the characters and not of the whole cell, so -12
    // means characters of 12 units.
    const Row rows[] = {
        {&CSkinManager::LinkFont, nullptr, 0, 0, 1},        {&CSkinManager::NormalFont, nullptr, -12, 0, 0},
        {&CSkinManager::Font14, nullptr, -14, 0, 0},        {&CSkinManager::Font36, nullptr, -36, 0, 0},
        {&CSkinManager::YaHeiBoldFont20, u"微软雅黑", -20, 700, 0}, {&CSkinManager::YaHeiBoldFont12, u"微软雅黑", -12, 700, 0},
        {&CSkinManager::BoldFont, u"宋体", -12, 700, 0},      {&CSkinManager::BoldLinkFont, u"宋体", -12, 700, 1},
        {&CSkinManager::BoldFont14, u"宋体", -14, 700, 0},
    };
    for (const Row& r : rows) {
        // A fresh copy for each row keeps one row's face or weight from leaking into the next.
        LOGFONTW lf = base;
        if (r.face)
            WideCopy(lf.lfFaceName, LF_FACESIZE, r.face);
        if (r.height)
            lf.lfHeight = r.height;
        if (r.weight)
            lf.lfWeight = r.weight;
        // Copied without a test: 0 means no underline here, not the stock value. The old font is
        // deleted before the new one is made, so CreateFonts can run again.
        lf.lfUnderline = r.underline;
        (this->*r.font).DeleteObject();
        (this->*r.font).CreateFontIndirect(&lf);
    }
    return 1;
}

// Fills the slot on first use and returns it, still owned by the manager and freed in its
// destructor. These pictures are not in m_pictures, so ReloadSkinBitmaps leaves them alone.
HBITMAP CSkinManager::LoadKept(HBITMAP& slot, const char16_t* file)
{
    if (!slot)
        slot = LoadBitmap(SkinFolder() + file, kNoTint); // a failed load is tried again next time
    return slot;
}

HBITMAP CSkinManager::GetHostLevelImage(int level)
{
    // Still pictures cover levels 1 to 10, and GetHostLevelGif takes over from 11. Level 3 reads
    // zb3.bmp into slot 2.
    if (level < 1 || level > 10)
        return nullptr;
    CString file = FormatText(u"zb%d.bmp", level);
    return LoadKept(m_hHostLevels[level - 1], file);
}

HBITMAP CSkinManager::GetRedVipBitmap() { return LoadKept(m_hRedVip, u"redvip.bmp"); }
HBITMAP CSkinManager::GetPurpleVipBitmap() { return LoadKept(m_hPurpleVip, u"purplrvip.bmp"); }

// The order is fixed by the getters below, which pass their index as a number; a name moved here
// would make a getter return another badge.
const char16_t* const CSkinManager::kBadgeFiles[kBadgeCount] = {
    u"RedCap.gif",           u"GlodVip.gif",          u"NewUser.gif",           u"PurpleCap.gif",
    u"SuperCap.gif",         u"KingCap.gif",          u"SuperManager.gif",      u"fightwinneruser.gif",
    u"fightwifeuser.gif",    u"SmashEggSuperManGif.gif", u"star1speaker.gif",   u"star2speaker.gif",
    u"star3speaker.gif",     u"star4speaker.gif",     u"star5speaker.gif",      u"starsuperspeaker.gif",
    u"starsuperspeakerex.gif", u"SuperManagerPlus.gif", u"sysMgr.gif",          u"seller.gif",
};

// The pointer is not null even when the file did not load, so callers cannot tell failure from it.
// While IsLoaded stays false, each request tries the file again.
CAnimatedGif* CSkinManager::LoadedGif(CAnimatedGif& gif, const CString& file)
{
    if (!gif.IsLoaded())
        gif.LoadFromFile(SkinFolder() + file);
    return &gif;
}

// Does not check the index; the callers here pass a constant or a loop counter below kBadgeCount.
CAnimatedGif* CSkinManager::Badge(int index) { return LoadedGif(m_badges[index], kBadgeFiles[index]); }

// Finds a badge by its file name, for callers that have a name and not an index. A name outside
// the table gives null and reads no file.
CAnimatedGif* CSkinManager::GetBadgeGif(const CString& file)
{
    for (int i = 0; i < kBadgeCount; ++i)
        if (file == kBadgeFiles[i])
            return Badge(i);
    return nullptr;
}

CAnimatedGif* CSkinManager::GetRedCapGif() { return Badge(0); }
CAnimatedGif* CSkinManager::GetGoldVipGif() { return Badge(1); }
CAnimatedGif* CSkinManager::GetNewUserGif() { return Badge(2); }
CAnimatedGif* CSkinManager::GetPurpleCapGif() { return Badge(3); }
CAnimatedGif* CSkinManager::GetSuperCapGif() { return Badge(4); }
CAnimatedGif* CSkinManager::GetKingCapGif() { return Badge(5); }
CAnimatedGif* CSkinManager::GetSuperManagerGif() { return Badge(6); }
CAnimatedGif* CSkinManager::GetFightWinnerGif() { return Badge(7); }
CAnimatedGif* CSkinManager::GetFightWifeGif() { return Badge(8); }
CAnimatedGif* CSkinManager::GetSmashEggSuperManGif() { return Badge(9); }
CAnimatedGif* CSkinManager::GetStar1SpeakerGif() { return Badge(10); }
CAnimatedGif* CSkinManager::GetStar2SpeakerGif() { return Badge(11); }
CAnimatedGif* CSkinManager::GetStar3SpeakerGif() { return Badge(12); }
CAnimatedGif* CSkinManager::GetStar4SpeakerGif() { return Badge(13); }
CAnimatedGif* CSkinManager::GetStar5SpeakerGif() { return Badge(14); }
CAnimatedGif* CSkinManager::GetStarSuperSpeakerGif() { return Badge(15); }
CAnimatedGif* CSkinManager::GetStarSuperSpeakerExGif() { return Badge(16); }
CAnimatedGif* CSkinManager::GetSuperManagerPlusGif() { return Badge(17); }
CAnimatedGif* CSkinManager::GetSysMgrGif() { return Badge(18); }
CAnimatedGif* CSkinManager::GetSellerGif() { return Badge(19); }

CAnimatedGif* CSkinManager::GetHostLevelGif(int level)
{
    // Levels 11 to 31 fill 21 slots, so level 31 uses index 20. Lower levels give null here and
    // must be asked for through GetHostLevelImage.
    if (level < 11 || level > 31)
        return nullptr;
    return LoadedGif(m_hostLevelGifs[level - 11], FormatText(u"zb%d.gif", level));
}

CAnimatedGif* CSkinManager::GetWealthLevelGif(int level)
{
    // Level 0 is valid here, unlike the host levels, so the level itself is the index and 27 slots
    // are needed.
    if (level < 0 || level > 26)
        return nullptr;
    auto& slot = m_wealthLevelGifs[level];
    // The object is made on the first request for its level and then kept, so later calls return
    // the same pointer.
    if (!slot)
        slot = std::make_unique<CAnimatedGif>();
    return LoadedGif(*slot, FormatText(u"%d.gif", level));
}
