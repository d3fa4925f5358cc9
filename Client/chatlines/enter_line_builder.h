// Welcome and farewell lines: users coming into the room or leaving it, by
// rank, with the star-list lines of the gift rankings.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"
#include "chat_pane.h"
#include "chat_profile.h"
#include "room_user_record.h"
#include "star_line_builder.h"

class CEnterLineBuilder {
public:
    CEnterLineBuilder(const ChatProfile& profile, const ChatContext& context, const ChatLineState& state)
        : m_profile(profile), m_context(context), m_state(state), m_stars(profile, context, state)
    {
    }

    // Writes zero or more lines in mode 0. fromUserList is the mark of a
    // user reported with a complete list (no relay link); departures are
    // written only while they are shown.
    void AddEnterLeaveLine(IChatPane& pane, const RoomUserRecord* user, bool leaving, int fromUserList);

private:
    struct Line;

    void Write(IChatPane& pane, const Line& line, bool rankLine) const;
    CString NameLink(const RoomUserRecord& user, const CString& colour, bool fontTag, bool barSpacedStyle) const;
    CString Nick(const RoomUserRecord& user) const;
    bool MayRelay(bool leaving, int fromUserList) const;
    CString RankBadge(const RoomUserRecord& user) const;
    void GroupA(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const;
    void GroupB(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const;
    void GroupC(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const;
    void GroupD(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const;
    bool GroupE(IChatPane& pane, const RoomUserRecord& user, int fromUserList);
    void GroupF(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay) const;
    void EventLine(IChatPane& pane, const RoomUserRecord& user, bool leaving, bool relay, const CString& title,
                   const CString& picture) const;

    const ChatProfile& m_profile;
    const ChatContext& m_context;
    const ChatLineState& m_state;
    CStarLineBuilder m_stars;
};

// The picture of a package: program folder + "Package\<name>_1.gif" from
// the package's Pic text. False (path untouched) when there is no such package.
bool GetPackagePicturePath(const ChatContext& context, DWORD packageId, CString& path);
// The file an event's room picture address names under "Event\", or empty
// when the name could leave that folder.
CString EventPictureName(const CString& address);
