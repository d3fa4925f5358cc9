/*
 * Rules for the room game settings: saving typed sizes back to the ini file and deciding what OK
 * sends.
 */
#include "room_game_list.h"

#include "format_text.h"
#include "profile.h"

void WriteBackRoomGameSize(const CString& file, const std::vector<RoomGameEntry>& games, const CString& url,
                           const CString& height, const CString& width)
{
    for (size_t i = 0; i < games.size(); ++i) {
        // No stop at the first match, because the same address may be listed more than once.
        if (CString(games[i].url) != url)
            continue;
        // Sections count from 1, so the entry at index 0 is RoomGame1; the list must keep the
        // file's order.
        const CString section = FormatText(u"RoomGame%d", static_cast<int>(i) + 1);
        ::WritePrivateProfileStringW(section, u"Height", height, file);
        ::WritePrivateProfileStringW(section, u"Width", width, file);
    }
}

RoomGameOk DecideRoomGameOk(const RoomGameInfo& typed, bool cancelGame, const CString& defaultHeight,
                            const CString& defaultWidth)
{
    RoomGameOk ok;
    // Returns with missingUrl false, so the empty address is not taken for a forgotten one.
    if (cancelGame)
        return ok;
    ok.send.height = typed.height.IsEmpty() ? defaultHeight : typed.height;
    ok.send.width = typed.width.IsEmpty() ? defaultWidth : typed.width;
    ok.send.url = typed.url;
    ok.missingUrl = typed.url.IsEmpty();
    return ok;
}
