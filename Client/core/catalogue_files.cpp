/*
 * Fills the catalogue members from INI, XML and text files under the program folder. Each loader
 * empties its list or table before reading, so it can run again without doubling entries. Numbered
 * INI entries are read upward until one is missing, which makes a gap in the numbering the end of
 * a list; only the colour bars go by a stored count. Texts kept in fixed-size fields pass through
 * CopyField, and picture paths through ProgramRelativePath, so a path it refuses is stored as
 * empty.
 */
#include "catalogue_files.h"

#include "catalogue_path.h"
#include "ini_counts.h"
#include "paths.h"
#include "settings_files.h"
#include "textconv.h"
#include "xml_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using S = CSettingsFiles;

CString Format(const char16_t* format, int value)
{
    return CString(FormatText(format, value));
}

// N comes from the array itself, so the length passed on cannot differ from the field. Zeroing
// first leaves nothing of a longer earlier text behind the new one.
template <size_t N>
void CopyField(WCHAR (&field)[N], const CString& text)
{
    std::fill(std::begin(field), std::end(field), u'\0');
    WideCopy(field, N, text);
}

constexpr int kLastCategoryLetter = 'Z' - 'A' + 1;

struct StarList {
    const char16_t* section;
    const char16_t* keyFormat;
};
// The index in this table is the kind stored with each entry, so the order must match the kinds of
// StarEntry.
const StarList kStarLists[] = {
    {u"WEEKSTAR", u"WeekStar%d"},
    {u"WEEKMASTER", u"WeekMaster%d"},
    {u"MONTHSTAR", u"MonthStar%d"},
    {u"MONTHMASTER", u"MonthMaster%d"},
};

// A word-filter line of 255 characters or more ends the list.
constexpr size_t kLongestFilterLine = 254;

} // namespace

void CCatalogueFiles::LoadFaces()
{
    constexpr const char16_t* kFile = u"Face\\Face.ini";
    FreeFaces();
    // One letter per category, A to Z.
    for (int category = 1; category <= kLastCategoryLetter; ++category) {
        // A category exists only if its own section has an ID. Number 1 maps to A, so Category_3
        // announces FACE_C01, FACE_C02 and on.
        if (S::GetIniString(kFile, Format(u"Category_%d", category), u"ID", u"").IsEmpty())
            break;
        const char16_t letter = static_cast<char16_t>(u'A' + category - 1);
        std::vector<FaceEntry> faces;
        for (int number = 1;; ++number) {
            const CString section(FormatText(u"FACE_%c%02d", letter, number));
            const CString id = S::GetIniString(kFile, section, u"ID", u"");
            if (id.IsEmpty())
                break;
            FaceEntry& face = faces.emplace_back();
            CopyField(face.id, id);
            CopyField(face.path, ProgramRelativePath(S::GetIniString(kFile, section, u"PATH", u"")));
            CopyField(face.tip, S::GetIniString(kFile, section, u"tip", u""));
        }
        // Added even when it holds no faces, so that Faces[0] stays category A and Faces[1]
        // category B.
        Faces.push_back(std::move(faces));
    }
}

void CCatalogueFiles::FreeFaces()
{
    Faces.clear();
}

CString CCatalogueFiles::GetFacePath(const CString& code) const
{
    for (const auto& category : Faces)
        for (const FaceEntry& face : category)
            if (code == face.id)
                return CString(face.path);
    return CString();
}

void CCatalogueFiles::LoadStars()
{
    constexpr const char16_t* kFile = u"Item\\Stars.ini";
    Stars.clear();
    for (LONG kind = 0; kind < static_cast<LONG>(std::size(kStarLists)); ++kind) {
        const StarList& list = kStarLists[kind];
        for (LONG position = 1;; ++position) {
            // -1 stands for a missing key and ends the list, while 0 marks an empty place that is
            // skipped but still counted: values 5, 0, 7 give entries at positions 1 and 3.
            const int value = S::GetIniInt(kFile, list.section, Format(list.keyFormat, position), -1);
            if (value == -1)
                break;
            if (value != 0)
                Stars.push_back({position, kind, value, 0});
        }
    }
}

int CCatalogueFiles::GetStarListValue(int position, int kind) const
{
    for (const StarEntry& star : Stars)
        if (star.position == position && star.kind == kind)
            return star.value;
    return 0;
}

void CCatalogueFiles::LoadChannels()
{
    constexpr const char16_t* kFile = u"Channal.ini";
    ChannelOrder.clear();
    DefaultChannelIndex = S::GetIniInt(kFile, u"Channal", u"DefaultChannal", 0);
    for (int i = 1;; ++i) {
        const int channelId = S::GetIniInt(kFile, u"Channal", Format(u"ChannalId%d", i), 0);
        if (channelId == 0)
            break;
        // A channel without its own index takes the default one; an id listed twice keeps the
        // later index.
        ChannelOrder[channelId] = S::GetIniInt(kFile, u"Channal", Format(u"ChannalIndex%d", i), DefaultChannelIndex);
    }
}

void CCatalogueFiles::LoadColorBars()
{
    constexpr const char16_t* kFile = u"colorbar\\colorbar.ini";
    ColorBarNames.clear();
    ColorBarItems.clear();
    // Capped by the file's section count, so an oversized Count cannot fill the lists with empty
    // bars.
    const int count = std::min(S::GetIniInt(kFile, u"Info", u"Count", 0), CountIniSections(kFile));
    for (int i = 0; i < count; ++i) {
        const CString section = Format(u"ColorBar_%d", i);
        ColorBarNames.push_back(S::GetIniString(kFile, section, u"Name", u""));
        ColorBarItems.push_back(S::GetIniString(kFile, section, u"Item", u""));
    }
}

void CCatalogueFiles::LoadRoomGames()
{
    constexpr const char16_t* kFile = u"Game\\RoomGame.ini";
    RoomGames.clear();
    for (int i = 1;; ++i) {
        const CString section = Format(u"RoomGame%d", i);
        const CString url = S::GetIniString(kFile, section, u"Url", u"");
        if (url.IsEmpty())
            break;
        RoomGameEntry& game = RoomGames.emplace_back();
        CopyField(game.url, url);
        CopyField(game.height, S::GetIniString(kFile, section, u"Height", u""));
        CopyField(game.width, S::GetIniString(kFile, section, u"Width", u""));
        CopyField(game.picpath, ProgramRelativePath(S::GetIniString(kFile, section, u"Picpath ", u"")));
    }
    const CString height = S::GetIniString(kFile, u"Default", u"Height", u"");
    // An absent default leaves the earlier value in place, unlike the list above, which starts
    // empty.
    if (!height.IsEmpty())
        CopyField(DefaultGameHeight, height);
    const CString width = S::GetIniString(kFile, u"Default", u"Width", u"");
    if (!width.IsEmpty())
        CopyField(DefaultGameWidth, width);
}

void CCatalogueFiles::LoadFightLandlord()
{
    // Done before the file is opened, so a failed load leaves both pages zeroed.
    std::memset(CardGames, 0, sizeof CardGames);
    pugi::xml_document document;
    if (!LoadXmlFile(GetAppPath() + u"Game\\FightLandlord.xml", document))
        return;
    for (pugi::xml_node page : document.children()) {
        const int id = page.attribute("id").as_int();
        // Passes over comments and declarations, and keeps id - 1 within the two slots; a missing
        // id reads as 0 and is skipped too.
        if (page.type() != pugi::node_element || (id != 1 && id != 2))
            continue;
        GameInfo& game = CardGames[id - 1];
        game.width = page.attribute("width").as_int();
        game.height = page.attribute("height").as_int();
        CopyField(game.url, XmlWide(page.attribute("url").as_string()));
        CopyField(game.name, XmlWide(page.attribute("name").as_string()));
    }
}

void CCatalogueFiles::LoadWordFilter()
{
    WordFilter.clear();
    std::string bytes;
    if (!ReadFileBytes(NativePath(GetAppPath() + u"fiter.dat"), bytes))
        return;
    for (size_t start = 0; start < bytes.size();) {
        // Without a final newline find gives npos, which min turns into the end of the data; start
        // then passes the size and the loop ends.
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kLongestFilterLine)
            break;
        // An empty word would match everywhere.
        if (!line.empty())
            WordFilter.emplace_back(AnsiToWide(line));
    }
}
