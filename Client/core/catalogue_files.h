// The catalogues the client reads from its program folder at start: the
// emoticons, the star lists, the channel order, the colour bars, the room
// games, the card-game pages and the word filter. Missing files give empty
// lists and the defaults. The loaders run on the UI thread; the windows read
// the members directly.
#pragma once

#include "catalogue_records.h"
#include "game_info.h"

#include <map>
#include <vector>

class CCatalogueFiles {
public:
    // Face\Face.ini: categories of emoticons, in file order.
    void LoadFaces();
    void FreeFaces();
    // The picture of the first emoticon with the code (case-sensitive),
    // category by category; empty when none.
    CString GetFacePath(const CString& code) const;

    // Item\Stars.ini; also after the star file was updated.
    void LoadStars();
    // The value at the position of the list kind; 0 when none.
    int GetStarListValue(int position, int kind) const;

    // Channal.ini: channel id -> index in the left room pane.
    void LoadChannels();
    // colorbar\colorbar.ini: names offered by the chat input, items shown.
    void LoadColorBars();
    // Game\RoomGame.ini; when the room's game-setting dialog opens.
    void LoadRoomGames();
    // Game\FightLandlord.xml: the two card-game pages.
    void LoadFightLandlord();
    // fiter.dat: words the chat, horn and gift senders replace.
    void LoadWordFilter();

    std::vector<std::vector<FaceEntry>> Faces;
    std::vector<StarEntry> Stars;
    int DefaultChannelIndex = 8;
    std::map<LONG, int> ChannelOrder;
    std::vector<CString> ColorBarNames;
    std::vector<CString> ColorBarItems;
    std::vector<RoomGameEntry> RoomGames;
    WCHAR DefaultGameHeight[20] = {};
    WCHAR DefaultGameWidth[20] = {};
    GameInfo CardGames[2] = {};
    std::vector<CString> WordFilter;
};
