/*
 * Ties menu items and reply state together by one offset: an item's id minus 11503 is the
 * selection it stands for. SendModeMenu uses this to check the current item, ApplyAutoReplyCommand
 * to turn a click back into a selection. Nothing is kept here between calls, and the selection is
 * a position, not a text, so the reply list must stay in the same order while a selection is in
 * use.
 */
#include "auto_reply_rules.h"

namespace {

constexpr int kShownLength = 10;

CString Shortened(const CString& text)
{
    if (text.GetLength() <= kShownLength)
        return text;
    return text.Left(kShownLength) + u"...";
}

} // namespace

std::vector<ChatMenuItem> SendModeMenu(bool noticeMode, const SendModeMenuViewer& viewer,
                                       const std::vector<CString>& replies, const AutoReplyState& state)
{
    std::vector<ChatMenuItem> items;
    items.push_back({kSendChatItem, u"发送聊天信息(Enter)", !noticeMode});
    if (viewer.noticePrivilege && !viewer.hiddenInRoom)
        items.push_back({kSendNoticeItem, u"发送临时公告(Alt+Enter)", noticeMode});
    if (!viewer.memberPrivilege)
        return items;
    // Selection 2 gives 11505, the second saved reply; selection 0 gives 11503, which checks the
    // cancel item instead.
    const UINT selected = kCancelAutoReplyItem + static_cast<UINT>(state.selection);
    items.push_back({});
    items.push_back({kSetAutoReplyItem, u"设置自动回复", false});
    items.push_back({kCancelAutoReplyItem, u"取消自动回复", selected == kCancelAutoReplyItem});
    items.push_back({});
    UINT id = kFirstAutoReplyItem;
    for (const CString& reply : replies) {
        items.push_back({id, Shortened(reply), id == selected});
        ++id;
    }
    // After the loop id is one past the saved replies: with three of them it is 11507, matching
    // selection 4.
    if (!state.custom.IsEmpty())
        items.push_back({id, Shortened(state.custom), id == selected});
    return items;
}

bool IsCancelAutoReplyEnabled(const AutoReplyState& state)
{
    return state.selection != 0;
}

bool ApplyAutoReplyCommand(UINT id, int replyCount, AutoReplyState& state)
{
    // The upper bound includes the custom text's item, so three replies accept 11503 to 11507.
    const UINT last = kFirstAutoReplyItem + static_cast<UINT>(replyCount);
    if (id < kCancelAutoReplyItem || id > last)
        return false;
    const int item = static_cast<int>(id - kCancelAutoReplyItem);
    if (id == kCancelAutoReplyItem || item == state.selection) {
        state.selection = 0;
        // Turning the answer off also drops the custom text and with it its menu item; switching
        // to a saved reply keeps it.
        state.custom.Empty();
    } else {
        state.selection = item;
    }
    return true;
}

CString AutoReplyPresetText(const std::vector<CString>& replies, const AutoReplyState& state)
{
    const int count = static_cast<int>(replies.size());
    if (state.selection >= 1 && state.selection <= count)
        return replies[state.selection - 1];
    if (state.selection == count + 1)
        return state.custom;
    // Selection 0 ends here, and so does a position left beyond a list that has since become
    // shorter.
    return {};
}

std::vector<ChatMenuItem> SavedReplyMenu(const std::vector<CString>& replies)
{
    std::vector<ChatMenuItem> items;
    for (size_t i = 0; i < replies.size(); ++i)
        items.push_back({kFirstSavedReplyItem + static_cast<UINT>(i), replies[i], false});
    return items;
}

bool AcceptAutoReply(const CString& text, const std::vector<CString>& replies, AutoReplyState& state)
{
    if (text.IsEmpty())
        return false;
    // The comparison is exact and the first of equal replies wins. A match leaves an earlier
    // custom text in place.
    for (size_t i = 0; i < replies.size(); ++i) {
        if (replies[i] == text) {
            state.selection = static_cast<int>(i) + 1;
            return true;
        }
    }
    state.selection = static_cast<int>(replies.size()) + 1;
    state.custom = text;
    return true;
}
