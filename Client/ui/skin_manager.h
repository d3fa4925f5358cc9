// The one skin object: the theme (a colour, or the untinted default), the
// palette derived from it, the UI fonts, the frame icon and caption geometry,
// and the skin pictures, each recoloured with the theme when loaded.
// UI thread only.
//
// A window that keeps drawing with one of these pictures beyond a paint
// takes its own share (ShareBitmap) and deletes that: a theme change then
// frees the skin's handle but not an image a window still uses.
#pragma once

#include "animated_gif.h"
#include "cgdiobject.h"
#include "cstring.h"
#include "skin_picture.h"

#include <memory>

// LoadBitmap's key for pictures that keep their own colours.
constexpr COLORREF kNoTint = 0xFFFFFFFF;
constexpr COLORREF kSkinKey = 0xFF00FF;

// The skin pictures of the skin folder.
enum class SkinImage {
    MainTopMid, MainTopLeft, MainTopRight, MainLeft, MainRight, MainBottomMid, MainBottomLeft, MainBottomRight,
    MainHeadBk, MinButton, MaxButton, RestoreButton, CloseButton, MenuButton, PopupCloseButton, DlgTopMid,
    DlgTopLeft, DlgTopRight, DlgLeft, DlgRight, DlgBottomMid, DlgBottomLeft, DlgBottomRight, DlgButton, DlgBk1,
    MiniTaskTop, ListHeadBk, ListHeadSplitter, ListHeadArrow, ListItem, HornBarBk, HornBarBk2, ChatToolbarBk,
    ChatToolbarBk2, DefaultButtons, TreeParentItem, TreeChildItem, TreeItemArrow, ComboArrow, MainUserButton,
    HeadListBox, Count
};

class CSkinManager {
public:
    CSkinManager();
    ~CSkinManager();
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

    // Palette, computed by TintColor from fixed bases whenever the theme changes.
    COLORREF ItemTextColor = 0, DarkGreenTextColor = 0, BlueTextColor = 0, DarkGreyTextColor = 0, RedTextColor = 0;
    COLORREF ThemeDarkColor = 0; // each channel of ThemeColor halved
    COLORREF ThemeColor = 0;     // the theme colour itself; 0 under the default theme
    COLORREF DialogColor = 0, GreyBorderColor = 0, PanelColor = 0, LineColor = 0, SettingsPageColor = 0,
             LightPanelColor = 0, ChatNoticeBackColor = 0, FrameBackColor = 0, ButtonBackColor = 0, ListBackColor = 0,
             PaleLineColor = 0, CaptionTextColor = 0, StaticTextColor = 0, EditTextColor = 0, LevelBarColor = 0,
             SeparatorColor = 0;

    // Fonts (from the stock GUI font's LOGFONT).
    CFont LinkFont, NormalFont, Font14, Font36, YaHeiBoldFont20, YaHeiBoldFont12, BoldFont, BoldLinkFont, BoldFont14;

    // Frame resources.
    HICON m_hFrameIcon = nullptr;
    int m_nFrameIconWidth = 18, m_nFrameIconHeight = 18;
    HBITMAP m_hLogoBitmap = nullptr;
    CSkinPicture m_logoPicture;

    // Caption geometry of the main window.
    int m_nTitleBarHeight = 106, m_nLeftBorder = 6, m_nBottomBorder = 27, m_nRightBorder = 6;
    int m_nMinButtonWidth = 32, m_nMaxButtonWidth = 33, m_nCloseButtonWidth = 38, m_nCloseButtonHeight = 27;
    int m_nMenuButtonWidth = 66, m_nMenuButtonHeight = 21, m_nPopupCloseWidth = 36, m_nPopupCloseHeight = 27;

    // A skin picture, recoloured with the theme, loaded when a window first
    // asks for it (null when the file is missing); a theme change drops the
    // loaded ones, so the next request loads them in the new colour.
    HBITMAP Bitmap(SkinImage which);

    // Theme.
    BYTE m_byHue = 245, m_bySaturation = 170;
    BOOL m_bDefaultTheme = FALSE;

    void SetHue(BYTE hue, BYTE saturation);
    static COLORREF HslToColor(int hue, int saturation, int lightness);
    COLORREF TintColor(COLORREF color) const;
    void RecolorBitmap(HBITMAP bitmap, COLORREF key) const;
    // Loads a .bmp file (full path) and recolours it unless key is kNoTint;
    // the caller owns the result (null on failure).
    HBITMAP LoadBitmap(const CString& path, COLORREF key) const;
    void SetThemeColor(COLORREF color);
    void SetDefaultTheme();
    int ReloadSkinBitmaps();
    int LoadFrameIcons();
    int CreateFonts();

    // Untinted pictures loaded on first request and kept.
    HBITMAP GetHostLevelImage(int level); // 1..10
    HBITMAP GetRedVipBitmap();
    HBITMAP GetPurpleVipBitmap();

    // Badge animations of the skin folder, loaded on first request and kept
    // (a file that fails to load is tried again on the next request).
    CAnimatedGif* GetRedCapGif();
    CAnimatedGif* GetGoldVipGif();
    CAnimatedGif* GetNewUserGif();
    CAnimatedGif* GetPurpleCapGif();
    CAnimatedGif* GetSuperCapGif();
    CAnimatedGif* GetKingCapGif();
    CAnimatedGif* GetSuperManagerGif();
    CAnimatedGif* GetFightWinnerGif();
    CAnimatedGif* GetFightWifeGif();
    CAnimatedGif* GetSmashEggSuperManGif();
    CAnimatedGif* GetStar1SpeakerGif();
    CAnimatedGif* GetStar2SpeakerGif();
    CAnimatedGif* GetStar3SpeakerGif();
    CAnimatedGif* GetStar4SpeakerGif();
    CAnimatedGif* GetStar5SpeakerGif();
    CAnimatedGif* GetStarSuperSpeakerGif();
    CAnimatedGif* GetStarSuperSpeakerExGif();
    CAnimatedGif* GetSuperManagerPlusGif();
    CAnimatedGif* GetSysMgrGif();
    CAnimatedGif* GetSellerGif();
    CAnimatedGif* GetHostLevelGif(int level);   // 11..31, else null
    CAnimatedGif* GetWealthLevelGif(int level); // 0..26, else null
    // A single badge by its file name (one of kBadgeFiles), else null.
    CAnimatedGif* GetBadgeGif(const CString& file);
    // The names of the single badges, in the order of the getters.
    static constexpr int kBadgeCount = 20;
    static const char16_t* const kBadgeFiles[kBadgeCount];

    // The skin folder: program folder + "Skins\CorvixClient\Main\".
    static CString SkinFolder();

    // Records the default-theme flag in the settings (the global data
    // object installs its SaveDefaultColor here).
    void (*m_pfnSaveDefaultColor)(int flag) = nullptr;

private:
    void DeleteSkinBitmaps();
    static constexpr int kPictureCount = static_cast<int>(SkinImage::Count);
    HBITMAP m_pictures[kPictureCount] = {};
    bool m_pictureTried[kPictureCount] = {}; // a missing file is not looked for on every paint
    HBITMAP LoadKept(HBITMAP& slot, const char16_t* file);
    HBITMAP m_hHostLevels[10] = {};
    HBITMAP m_hRedVip = nullptr, m_hPurpleVip = nullptr;
    CAnimatedGif* Badge(int index);
    CAnimatedGif* LoadedGif(CAnimatedGif& gif, const CString& file);
    CAnimatedGif m_badges[kBadgeCount];
    CAnimatedGif m_hostLevelGifs[21]; // zb11.gif .. zb31.gif
    std::unique_ptr<CAnimatedGif> m_wealthLevelGifs[27];
};

extern CSkinManager g_SkinManager;
