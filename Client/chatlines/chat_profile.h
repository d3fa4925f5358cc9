// Where the chat view's lines and the chat bar formatter's lines differ.
// Each builder is written once and reads its differences from here.
#pragma once

enum class NoticeLink {
    BalanceVip,     // kind 9: room id
    Login,          // kind 10
    Register,       // kind 10
    Allow,          // kind 503: user id, mode
    Refuse,         // kind 503: user id, mode
    Apply,          // kind 503: span id, user id, span id
    Watch,          // kind 503: span id, user id, mode, span id
    Vip,            // kinds 503, 505: room id
    AllowInvite,    // kind 508: user id, mode
    RefuseInvite,   // kind 508: span id, user id, mode, span id
    Count
};

struct ChatProfile {
    bool formatter;
    // The font's underline byte is written.
    bool underline;
    // Every notice line gets the notme wrapper, not only mode 0.
    bool notMeEveryMode;
    // Kind 511 leaves the head's division open.
    bool kind511OpenDivision;
    // The chat bar keeps "&" when blanking markup in say lines.
    bool keepAmpersand;
    const char16_t* linkSpans[static_cast<int>(NoticeLink::Count)];
    const char16_t* mobileLinkOpen;
    // Purple of other users' names and labels in say lines.
    const char16_t* purple;
};

const ChatProfile& ChatViewProfile();
const ChatProfile& ChatBarProfile();
