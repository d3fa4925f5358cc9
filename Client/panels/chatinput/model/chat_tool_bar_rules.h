// The chat tool bar's rules without a window: its button strips, the chosen
// font, the colour bars, the quick-phrase and blocking menus and where the
// games popup goes.
#pragma once

#include "chat_view_rules.h" // ChatMenuItem: id 0 is a separator
#include "cstring.h"
#include "logfont.h"
#include "text_format.h"
#include "user_settings.h"
#include "wintypes.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

struct ToolStripButton {
    UINT command;
    const char16_t* tip;
    int imageCell; // cell of the strip's icon bitmap
};

enum class ChatToolBarStyle { Standard, New };

// The six icon buttons, in strip order.
std::span<const ToolStripButton> ToolStripButtons(ChatToolBarStyle style);


// What a tool bar created later while the program runs starts from.
struct ChatInputChoices {
    int colourBar = -1;   // -1: a random bar each time
    int faceCategory = 0; // the emoticon picker's last category
};
extern ChatInputChoices g_ChatInputChoices;

// The font dialog's answer as the chat keeps it: |height| held to 12..16.
LONG ClampChatFontHeight(LONG height);
TextFormat ChosenChatFormat(const LOGFONTW& font, COLORREF colour);

// The colour-bar line for the chosen index (-1 random; the new bar also
// draws when the index is out of range). None when no bars are loaded.
std::optional<CString> ColourBarText(int index, int barCount, ChatToolBarStyle style,
                                     const std::function<int()>& random);
// Menu items 10500 + index, the current choice checked.
std::vector<ChatMenuItem> ColourBarMenu(const std::vector<CString>& names, int current);
// Choosing the chosen bar again goes back to random.
int ChooseColourBar(int current, int chosen);

constexpr UINT kQuickPhraseFirst = 10000, kQuickPhraseCustom = 10020;
// Every non-empty phrase as 10000 + its index; members also get the item
// that edits them.
std::vector<ChatMenuItem> QuickPhraseMenu(const std::vector<CString>& phrases, bool guest);
// The phrase a menu command sends; none for other commands.
std::optional<CString> QuickPhraseForCommand(UINT id, const std::vector<CString>& phrases);

// The blocking menu over the message switches. "屏蔽道具信息" switches the
// prop lines, kept in memory and off at every start.
constexpr UINT kBlockFirst = 11000;
constexpr int kBlockItemCount = 8;
std::vector<ChatMenuItem> BlockMenu(const CUserSettings& settings, int blockProps,
                                    const std::vector<CString>& labels);
// Flips the switch of the item; false for other commands. The caller saves
// the setting flags.
bool FlipBlockSetting(UINT id, CUserSettings& settings, int& blockProps);

// The games popup over the tool bar's screen rectangle: two games a row.
RECT GamesPopupRect(const RECT& toolBarOnScreen, int gameCount);
