// The horn dialog's rules without a window: the kinds with their limits and
// enables, which kind buttons show for whom, who may post a temporary
// notice, and the texts each kind sends.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <vector>

enum HornKind : int {
    kHornSmall = 3,
    kHornBig = 5,
    kHornTempNotice = 10,
    kHornFlyScreen = 12,
};

// The kind buttons of the dialog.
constexpr UINT IDC_HORN_SMALL = 5045, IDC_HORN_BIG = 5061, IDC_HORN_NOTICE = 5046, IDC_HORN_FLY = 1330;

// How the edit is coloured for a kind.
enum class HornEditColor { HornColor = 2, NoticeFormat = 3, Black = 4 };

struct HornKindRule {
    int kind;
    UINT radio;
    int limit;                // characters
    const char16_t* priceKey; // DIALOGS key; null: the fixed fly-screen text
    bool fontButton, colorButton, faceButton;
    HornEditColor editColor;
    bool targetRow;
};

extern const char16_t kFlyScreenPriceText[];
// The text colour of a disabled dialog button.
constexpr COLORREF kDisabledButtonTextColor = 0x999999;

// The rule of a kind; an unknown kind reads as the small horn.
const HornKindRule& HornKindRuleOf(int kind);

// The kind buttons shown, left to right. The new dialog leaves out what a
// package prop does not pay for (mode 1 a small horn, 2 a fly-screen horn).
std::vector<UINT> HornRadioRow(bool hornMode, bool newDialog, int packageMode, DWORD role);
// The place of the n-th shown button in a client area starting at (left, top).
RECT HornRadioRect(int left, int top, int n);

// Room owners and their deputies, room, area, system and patrol managers,
// VIP 4 to 7 and the generals.
bool HasTempNoticeRights(DWORD role);

// Every word of the filter list, in list order, becomes "***".
CString ApplyWordFilter(const CString& text, const std::vector<CString>& words);

// "nick(id):\r\n" + text; an invisible big-horn sender shows only "(id)".
CString SmallHornText(const CString& nick, LONG ownId, const CString& text);
CString BigHornText(const CString& nick, LONG ownId, const CString& text, bool invisible);

// The fly-screen horn's text, for everyone or for a user of the room
// (targetName empty: everyone). time is "%H:%M:%S".
CString FlyScreenHornText(LONG roomId, const CString& nick, LONG ownId, const CString& text,
                          const CString& targetField, const CString& targetName, const CString& time);

// The signature that ends a temporary notice.
CString TempNoticeSignature(const CString& nick, LONG ownId);
// The notice with its signature, the notice cut (never inside a surrogate
// pair) so that its chat record stays within the 512 bytes the room takes.
CString SignedTempNotice(const CString& text, const CString& signature);
// The crown emoticons (letter D) need a rank of list A, those of letters B
// to G one of list B; the codes a sender may not use become "～".
class CCatalogueFiles;
CString FilterTempNoticeFaces(const CString& text, DWORD role, const CCatalogueFiles& catalogue);
bool HasFaceListA(DWORD role);
bool HasFaceListB(DWORD role);
