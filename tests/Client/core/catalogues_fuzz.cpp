// Fuzz target for the catalogue files of the program folder: the XML
// catalogues (the stage catalogue, the package list, the card-game pages),
// the INI catalogues (emoticons, stars, channel order, colour bars, room
// games) and the word filter. The first byte of the input picks the file, the
// rest is its content, read by the client's loaders and lookups. Texts must
// stay terminated in their fields.
#include "global_data.h"
#include "program_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

template <size_t N>
void ExpectTerminated(const WCHAR (&field)[N])
{
    if (field[N - 1] != 0)
        std::abort();
}

struct Client {
    ProgramFolder program;
    std::unique_ptr<CGlobalData> data;

    Client()
    {
        // Builder (partner) number 1.
        program.writeUtf16("Server.ini", u"[UpdateSrv]\nVersion=16777217\n");
        data = std::make_unique<CGlobalData>();
        data->LoadMainSettings();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    static Client client;
    enum File { Stage, Packages, CardGames, Faces, Stars, Channels, ColorBars, RoomGames, WordFilter, Count };
    static const char* const kNames[Count] = {"ItemRv/stage1.xml",     "Package/package.xml", "Game/FightLandlord.xml",
                                              "Face/Face.ini",         "Item/Stars.ini",      "Channal.ini",
                                              "colorbar/colorbar.ini", "Game/RoomGame.ini",   "fiter.dat"};
    if (size == 0)
        return 0;
    const File file = static_cast<File>(input[0] % Count);
    // A new file each time: rewriting one in place makes the file system
    // write it out at once, which is slow.
    std::remove(client.program.path(kNames[file]).c_str());
    client.program.write(kNames[file], std::string(reinterpret_cast<const char*>(input) + 1, size - 1));
    CGlobalData& data = *client.data;

    switch (file) {
    case Stage: {
        for (LONG id : {0, 1, 2, -1})
            data.GetStagePropName(id);
        LONG category = 0;
        data.CountStarGrabProps(category);
        break;
    }
    case Packages: {
        CString text;
        int type = 0, giftId = 0;
        data.GetPackagePropName(1, text);
        data.GetPackagePropInfo(1, type, giftId);
        break;
    }
    case CardGames:
        data.LoadFightLandlord();
        for (const GameInfo& game : data.CardGames) {
            ExpectTerminated(game.url);
            ExpectTerminated(game.name);
        }
        break;
    case Faces:
        data.LoadFaces();
        for (const auto& category : data.Faces)
            for (const FaceEntry& face : category) {
                ExpectTerminated(face.id);
                ExpectTerminated(face.path);
                ExpectTerminated(face.tip);
            }
        data.GetFacePath(u"/wx");
        break;
    case Stars:
        data.LoadStars();
        data.GetStarListValue(1, 1);
        break;
    case Channels:
        data.LoadChannels();
        break;
    case ColorBars:
        data.LoadColorBars();
        break;
    case RoomGames:
        data.LoadRoomGames();
        for (const RoomGameEntry& game : data.RoomGames) {
            ExpectTerminated(game.url);
            ExpectTerminated(game.height);
            ExpectTerminated(game.width);
            ExpectTerminated(game.picpath);
        }
        ExpectTerminated(data.DefaultGameHeight);
        ExpectTerminated(data.DefaultGameWidth);
        break;
    case WordFilter:
    case Count:
        data.LoadWordFilter();
        break;
    }
    return 0;
}
