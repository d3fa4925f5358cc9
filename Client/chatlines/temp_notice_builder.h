// Notices that outlive one line: a privileged user's temporary notice with
// its signature, and the room's timed notice written again after a pane was
// emptied and on the 720-second tick.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"
#include "chat_pane.h"
#include "chat_profile.h"
#include "logfont.h"

class CTempNoticeBuilder {
public:
    CTempNoticeBuilder(const ChatProfile& profile, const ChatContext& context, ChatLineState& state)
        : m_profile(profile), m_context(context), m_state(state)
    {
    }

    // A temporary notice (kind 266 adds the clock icon); its signature, the
    // sender's name and id at the end, is split off and shown apart.
    void AddTempNoticeLine(IChatPane& pane, const CString& text, COLORREF colour, const LOGFONTW* font,
                           int reserved, int kind, DWORD senderId);
    // The timer tick: the picture link of the timed notice, when it has one.
    void AddTimedNoticePicture(IChatPane& pane);
    // The pane was emptied: the timed notice is written into it again when it
    // is the pane the notices live in.
    void OnPaneCleared(IChatPane& pane);
    // The chat bar's kind-4 record: its picture address and timer.
    void PrepareTimedNotice(const CString& text);

private:
    void SplitSignature(const CString& text, DWORD senderId, CString& body, CString& signature) const;

    const ChatProfile& m_profile;
    const ChatContext& m_context;
    ChatLineState& m_state;
};
