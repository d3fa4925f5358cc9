// Say lines: one user's chat message with who speaks to whom, and the
// automatic replies with their link that silences the sender's replies.
#pragma once

#include "chat_context.h"
#include "chat_pane.h"
#include "chat_profile.h"
#include "logfont.h"

// Chat kinds the say lines tell apart; every other kind is a public line.
constexpr int kWhisperKind = 256;
constexpr int kColourBarKind = 261;

class CSayLineBuilder {
public:
    CSayLineBuilder(const ChatProfile& profile, const ChatContext& context) : m_profile(profile), m_context(context)
    {
    }

    // Appends one say line in mode 0. False when nothing was written: the
    // speaker or addressee is not in the room, an unranked user whispers, or
    // the colour-bar number names no item.
    bool AddSayLine(IChatPane& pane, const CString& text, COLORREF colour, const LOGFONTW* font, DWORD senderId,
                    DWORD targetId, int kind);
    // Appends one automatic-reply line in mode 0; false when nothing was written.
    bool AddAutoReplyLine(IChatPane& pane, const CString& text, COLORREF colour, const LOGFONTW* font,
                          DWORD senderId, DWORD targetId, int kind);

private:
    struct Party;

    bool LookUp(DWORD userId, Party& party) const;
    CString Name(const ChatUser& user) const;
    CString Badge(const Party& party, const char16_t* open, const char16_t* close) const;
    CString MemberLabel(const Party& party, bool labelViewer) const;
    CString SpeakerPart(const Party& speaker, int kind) const;
    CString AddresseePart(const Party& addressee, int kind) const;
    CString BarSpeakerPart(const Party& speaker, int kind) const;
    CString BarAddresseePart(const Party& addressee, int kind) const;
    CString ReplyName(const Party& party, int kind, bool addressee) const;
    bool AppendColourBar(IChatPane& pane, CString line, const CString& text) const;
    CString TextPart(const CString& text, int start, COLORREF colour, const LOGFONTW* font, DWORD senderId,
                     bool reply) const;

    const ChatProfile& m_profile;
    const ChatContext& m_context;
};

// True when the viewer must not learn who the user is: an invisible system
// manager for everyone, an invisible patrol manager for all but system
// managers, an invisible top VIP for plain viewers without the VIP-4 flag.
bool IsHiddenUser(DWORD role, const IChatViewer& viewer);
