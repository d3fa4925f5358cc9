// Notice lines: what the client or the room server says in a chat pane, with
// the key words of prompts made into links.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"
#include "chat_pane.h"
#include "chat_profile.h"
#include "logfont.h"

class CNoticeLineBuilder {
public:
    CNoticeLineBuilder(const ChatProfile& profile, const ChatContext& context, ChatLineState& state)
        : m_profile(profile), m_context(context), m_state(state)
    {
    }

    // Builds one notice line and appends it in mode 0; an empty text adds
    // nothing. Kind 4 is the room's timed notice; mode 0 marks a line that
    // does not concern the viewer. Returns 0.
    int AddNoticeLine(IChatPane& pane, const CString& text, COLORREF colour, const LOGFONTW* font, int reserved,
                      int kind, DWORD userId, int mode);

private:
    CString Head(int kind) const;
    CString TextPart(const CString& section, const struct LineFont& font, COLORREF colour, int kind) const;
    void StoreTimedNotice(const TimedNotice& sections);
    void AddLinks(CString& line, int kind, DWORD userId, int mode);
    CString Span(NoticeLink link) const;
    CString NextSpanId(const char16_t* prefix, DWORD& counter);

    const ChatProfile& m_profile;
    const ChatContext& m_context;
    ChatLineState& m_state;
};

// "name(id)" as the notices about a user name him, the name escaped.
CString NoticeUserLabel(const CString& nick, DWORD userId);
