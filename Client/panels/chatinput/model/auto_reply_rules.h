// The automatic answer to whispers: the send-mode menu's reply items, their
// commands, and the answer dialog's preset and OK. The selection is 0 (off),
// 1..n a saved reply, n + 1 the custom text.
#pragma once

#include "chat_tool_bar_rules.h"
#include "cstring.h"

#include <vector>

constexpr UINT kSendChatItem = 11500, kSendNoticeItem = 11501, kSetAutoReplyItem = 11502,
               kCancelAutoReplyItem = 11503, kFirstAutoReplyItem = 11504;
constexpr UINT kFirstSavedReplyItem = 11550;

struct AutoReplyState {
    int selection = 0;
    CString custom;
};

struct SendModeMenuViewer {
    bool noticePrivilege = false;
    bool hiddenInRoom = false;
    bool memberPrivilege = false;
};

// The send-mode menu: the two modes (the current one checked), then for
// members the reply items, long texts cut to ten characters and "...".
std::vector<ChatMenuItem> SendModeMenu(bool noticeMode, const SendModeMenuViewer& viewer,
                                       const std::vector<CString>& replies, const AutoReplyState& state);
// Item 11503 is enabled exactly when a reply is selected.
bool IsCancelAutoReplyEnabled(const AutoReplyState& state);
// 11503 and the selected reply's item turn the answer off; another reply
// item selects it. False for other commands.
bool ApplyAutoReplyCommand(UINT id, int replyCount, AutoReplyState& state);

// The text the answer dialog opens with.
CString AutoReplyPresetText(const std::vector<CString>& replies, const AutoReplyState& state);
// The dialog's saved-reply menu: 11550 + index.
std::vector<ChatMenuItem> SavedReplyMenu(const std::vector<CString>& replies);
// OK: a text equal to saved reply i selects i, any other becomes the custom
// text; an empty text changes nothing. True when the state changed.
bool AcceptAutoReply(const CString& text, const std::vector<CString>& replies, AutoReplyState& state);
