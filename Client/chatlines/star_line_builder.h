// Star-gift lines: a holder of a star title of the gift rankings enters the
// room, one line per title, with the star gift's picture.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"
#include "chat_pane.h"
#include "chat_profile.h"
#include "room_user_record.h"

// The two gift catalogues, each with its picture folder and fixed titles.
enum class StarCatalogue { Item, ItemRv };

class CStarLineBuilder {
public:
    CStarLineBuilder(const ChatProfile& profile, const ChatContext& context, const ChatLineState& state)
        : m_profile(profile), m_context(context), m_state(state)
    {
    }

    // Appends one star line in mode 0; nothing when the gift is not in the
    // catalogue. Star kinds: 0 week star, 1 week champion, 2 month star,
    // 3 month champion. With ownerPlain a viewer who is only room owner gets
    // no relay link.
    void AddStarLine(StarCatalogue catalogue, IChatPane& pane, DWORD propId, int starKind, COLORREF colour,
                     const RoomUserRecord& user, int ownerPlain);

private:
    const ChatProfile& m_profile;
    const ChatContext& m_context;
    const ChatLineState& m_state;
};

// The fixed title of a star gift, or null for the default one. The chat
// bar's second catalogue has one gift under another id.
const char16_t* FixedStarTitle(StarCatalogue catalogue, bool formatter, DWORD propId, int starKind);
