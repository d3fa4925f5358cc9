/*
 * Turns settings, lists and command ids into the tool bar's menus, texts and rectangles. Each menu
 * gives its items a base id plus an index, and the matching command function subtracts the same
 * base to get back to the phrase or switch. The functions keep no state of their own:
 * FlipBlockSetting writes through the caller's references, and g_ChatInputChoices is only defined
 * here.
 */
#include "chat_tool_bar_rules.h"

#include "format_text.h"

#include <array>
#include <cstdlib>

ChatInputChoices g_ChatInputChoices;

namespace {

constexpr std::array<ToolStripButton, 6> kStandardStrip = {{
    {2308, u"选择字体", 0},
    {2306, u"聊天表情", 1},
    {2307, u"常用语句", 3},
    {2310, u"清除聊天记录", 4},
    {2173, u"临时公告", 5},
    {2314, u"屏蔽信息", 6},
}};

constexpr std::array<ToolStripButton, 6> kNewStrip = {{
    {2308, u"选择字体", 0},
    {2306, u"聊天表情", 1},
    {2173, u"发喇叭", 2},
    {2314, u"屏蔽信息", 4},
    {2310, u"清除聊天记录", 5},
    {2307, u"常用语句", 6},
}};

constexpr LONG kSmallestFont = 12, kLargestFont = 16;
constexpr UINT kColourBarFirst = 10500;

// Which switch an item of the blocking menu flips; shown (1) or blocked (1).
struct BlockSwitch {
    int CUserSettings::*member; // null: the in-memory prop switch
    bool blockedWhenOne;
};

// The position in this table is both the label index and the command id minus kBlockFirst, so
// rows, labels and ids must keep the same order.
constexpr std::array<BlockSwitch, kBlockItemCount> kBlockSwitches = {{
    {&CUserSettings::PublishChatMsg, false},
    {&CUserSettings::PrivateChatMsg, false},
    {&CUserSettings::InviteMsg, false},
    {&CUserSettings::VipInOutMsg2, false},
    {nullptr, true},
    {&CUserSettings::NoCaiTiaoMsg, true},
    {&CUserSettings::NoFlashMsg, true},
    {&CUserSettings::NoChargeMsg, true},
}};

} // namespace

std::span<const ToolStripButton> ToolStripButtons(ChatToolBarStyle style)
{
    if (style == ChatToolBarStyle::New)
        return kNewStrip;
    return kStandardStrip;
}

LONG ClampChatFontHeight(LONG height)
{
    // Font heights may be negative, so the sign is dropped before the limits apply: -14 gives 14,
    // -20 gives 16 and 0 gives 12.
    const LONG size = height < 0 ? -height : height;
    if (size >= kLargestFont)
        return kLargestFont;
    if (size <= kSmallestFont)
        return kSmallestFont;
    return size;
}

TextFormat ChosenChatFormat(const LOGFONTW& font, COLORREF colour)
{
    TextFormat format{};
    format.color = colour;
    format.font = font;
    format.font.lfHeight = ClampChatFontHeight(font.lfHeight);
    return format;
}

std::optional<CString> ColourBarText(int index, int barCount, ChatToolBarStyle style,
                                     const std::function<int()>& random)
{
    // Also keeps the modulo below from dividing by zero.
    if (barCount <= 0)
        return std::nullopt;
    // With 5 bars, index 7 is drawn anew in the new style, while the standard style puts the 7
    // into the line as it is. The draw stays in range as long as random returns no negative
    // number.
    const bool outOfRange = index < 0 || index >= barCount;
    if (index == -1 || (style == ChatToolBarStyle::New && outOfRange))
        index = random() % barCount;
    return CString(FormatText(u"<number>%d<number>", index));
}

std::vector<ChatMenuItem> ColourBarMenu(const std::vector<CString>& names, int current)
{
    std::vector<ChatMenuItem> items;
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        items.push_back({kColourBarFirst + static_cast<UINT>(i), names[i], i == current});
    return items;
}

int ChooseColourBar(int current, int chosen)
{
    return chosen == current ? -1 : chosen;
}

std::vector<ChatMenuItem> QuickPhraseMenu(const std::vector<CString>& phrases, bool guest)
{
    std::vector<ChatMenuItem> items;
    for (int i = 0; i < static_cast<int>(phrases.size()); ++i) {
        // Empty phrases are left out but still use up their number: "a", "", "c" become 10000 and
        // 10002. QuickPhraseForCommand therefore needs the same unfiltered list.
        if (!phrases[i].IsEmpty())
            items.push_back({kQuickPhraseFirst + static_cast<UINT>(i), phrases[i], false});
    }
    if (!guest) {
        items.push_back({});
        items.push_back({kQuickPhraseCustom, u"自定义快速回复语句", false});
    }
    return items;
}

std::optional<CString> QuickPhraseForCommand(UINT id, const std::vector<CString>& phrases)
{
    // With more than 20 phrases the edit item's id 10020 falls inside the phrase range, so it is
    // excluded by name.
    if (id < kQuickPhraseFirst || id >= kQuickPhraseFirst + phrases.size() || id == kQuickPhraseCustom)
        return std::nullopt;
    const CString& phrase = phrases[id - kQuickPhraseFirst];
    if (phrase.IsEmpty())
        return std::nullopt;
    return phrase;
}

std::vector<ChatMenuItem> BlockMenu(const CUserSettings& settings, int blockProps,
                                    const std::vector<CString>& labels)
{
    std::vector<ChatMenuItem> items;
    for (int i = 0; i < kBlockItemCount && i < static_cast<int>(labels.size()); ++i) {
        const BlockSwitch& item = kBlockSwitches[i];
        const int value = item.member ? settings.*item.member : blockProps;
        // A tick means blocked. PublishChatMsg at 1 is unticked and at 0 ticked; NoFlashMsg is the
        // other way round.
        items.push_back({kBlockFirst + static_cast<UINT>(i), labels[i], (value == 1) == item.blockedWhenOne});
    }
    return items;
}

bool FlipBlockSetting(UINT id, CUserSettings& settings, int& blockProps)
{
    if (id < kBlockFirst || id >= kBlockFirst + kBlockItemCount)
        return false;
    const BlockSwitch& item = kBlockSwitches[id - kBlockFirst];
    // A reference, so the flip lands in the settings or in the caller's prop switch. Any non-zero
    // value flips to 0.
    int& value = item.member ? settings.*item.member : blockProps;
    value = value == 0 ? 1 : 0;
    return true;
}

RECT GamesPopupRect(const RECT& toolBarOnScreen, int gameCount)
{
    // An odd game takes a row of its own: 3 games need 2 rows, which makes 2 * 100 + 25 = 225
    // pixels. The popup's bottom rests on the tool bar's top edge, and its right edge lies one
    // pixel past the tool bar's.
    const int height = ((gameCount + 1) / 2) * 100 + 25;
    const int left = toolBarOnScreen.right - 279;
    const int top = toolBarOnScreen.top - height;
    return RECT{left, top, left + 280, top + height};
}
