// The per-user settings of the current settings file (Config\Config.ini
// before an account logs in, the user's own file after): player, message
// switches, fonts, quick words and the automatic answer. Members carry the
// names of their keys; the windows read and change them directly.
#pragma once

#include "cstring.h"
#include "text_format.h"

#include <vector>

struct CUserSettings {
    static constexpr int kQuickWordCount = 15;
    // The fifteen built-in quick phrases (the last ones empty).
    static std::vector<CString> BuiltInQuickWords();

    // [PLAYER]
    int Mute = 0;
    int Volume = 100;

    // [SETTING]
    int PopTipMsg = 0;
    int FirstGotoItem = 0;
    int DefaultChannel = 0;
    int DefaultHotkey = 0;
    int HotkeyValue = 0;
    int MsnShareMsg = 0;
    int SpeedMode = 0;
    int PrivateChatMsg = 1;
    int PublishChatMsg = 1;
    int InviteMsg = 1;
    int VipInOutMsg2 = 0;
    int NoHornSound = 0;
    int NoStageMsg2 = 0;
    int CloseSorvaneOne = 0;
    int CloseSorvaneTwo = 0;
    int NoCaiTiaoMsg = 0;
    int NoFlashMsg = 0;
    int NoChargeMsg = 0;
    int NSELCOLORWORD = 0;

    // [CHATTEXTINFO] and [HORNTEXTINFO]
    TextFormat ChatTextFormat = {};
    TextFormat HornTextFormat = {};

    // [QUICKWORD] QuickWord_0 to QuickWord_14
    std::vector<CString> QuickWords;
    // [AUTOSNAWER]
    int AutoAnswerStatus = 0;
    CString AutoAnswerText;

    // Built-in lists, filled when the settings are loaded.
    std::vector<CString> MessageFilterLabels;
    std::vector<CString> PresetAutoAnswers;
};
