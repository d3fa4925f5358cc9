/*
 * Reads the games bar's sections through the Windows profile API and answers lookups on the
 * resulting GameList. ReadGameList copies all it needs into the list, so the lookups work without
 * the file. FindGame hands back a pointer into that list, while CategoryItems copies what the
 * icons need. Image numbers come from game ids, and PictureOwner maps such a number back to a game
 * index.
 */
#include "game_list.h"

#include "format_text.h"
#include "profile.h"

namespace {

CString ReadText(const CString& section, const char16_t* key, const CString& file, int size)
{
    // The API counts the terminating null in the buffer size, so the extra element leaves room for
    // size characters; longer values are cut.
    std::vector<WCHAR> buffer(static_cast<size_t>(size) + 1, 0);
    ::GetPrivateProfileStringW(section, key, u"", buffer.data(), static_cast<DWORD>(buffer.size()), file);
    return CString(buffer.data());
}

LONG ReadInt(const CString& section, const char16_t* key, const CString& file)
{
    // A missing key reads as 0.
    return static_cast<LONG>(::GetPrivateProfileIntW(section, key, 0, file));
}

} // namespace

CString GameListPath(const CString& appPath, int partnerId)
{
    return appPath + CString(FormatText(u"Game\\Games%d.ini", partnerId));
}

GameList ReadGameList(const CString& file)
{
    GameList list;
    // Numbering must have no gaps: with CATEGORY_1 and CATEGORY_3 alone, CATEGORY_3 is not
    // reached.
    for (int i = 1;; ++i) {
        const CString section = FormatText(u"CATEGORY_%d", i);
        const CString name = ReadText(section, u"NAME", file, 63);
        if (name.IsEmpty())
            break;
        GameCategory category;
        category.name = name.Left(31);
        category.id = ReadInt(section, u"ID", file);
        category.color = ReadInt(section, u"COLOR", file);
        list.categories.push_back(category);
    }
    for (int i = 1;; ++i) {
        const CString section = FormatText(u"GAME_%d", i);
        const CString name = ReadText(section, u"NAME", file, 63);
        if (name.IsEmpty())
            break;
        GameEntry game;
        game.id = ReadInt(section, u"ID", file);
        game.color = ReadInt(section, u"COLOR", file);
        game.category = ReadInt(section, u"CATEGORY", file);
        game.width = ReadInt(section, u"WIDTH", file);
        game.height = ReadInt(section, u"HEIGHT", file);
        game.type = ReadInt(section, u"TYPE", file);
        game.name = name;
        game.url = ReadText(section, u"URL", file, 511);
        game.context = ReadText(section, u"CONTEXT", file, 511);
        game.picPath = ReadText(section, u"PICPATH", file, 511);
        list.games.push_back(game);
    }
    return list;
}

const GameEntry* FindGame(const GameList& list, LONG id)
{
    // The returned pointer goes stale once list.games changes or is destroyed.
    for (const GameEntry& game : list.games)
        if (game.id == id)
            return &game;
    return nullptr;
}

std::vector<GameListItem> CategoryItems(const GameList& list, LONG category)
{
    std::vector<GameListItem> items;
    for (const GameEntry& game : list.games)
        if (game.category == category)
            items.push_back({game.name, static_cast<int>(game.id) - 1, game.id});
    return items;
}

int PictureOwner(int image, const std::vector<bool>& loaded)
{
    if (image < 0)
        return -1;
    int seen = 0;
    // seen counts loaded pictures alone: with loaded {true, false, true} and image 1, index 0
    // raises seen to 1, index 1 is skipped and index 2 matches.
    for (size_t i = 0; i < loaded.size(); ++i)
        if (loaded[i] && seen++ == image)
            return static_cast<int>(i);
    return -1;
}
