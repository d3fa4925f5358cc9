/*
 * Checks the loaders that fill CCatalogueFiles from the program folder: faces, stars, channels,
 * colour bars, games and the word filter. Each test writes a small file, calls one loader and
 * compares the lists in memory. Many of the files hold an entry beyond a gap or a bad value, to
 * show where reading ends. Several tests write a file again and load it into the same object, to
 * show what is left of the earlier contents. The last test loads the program folder that ships
 * with the client and checks that its files agree with one another.
 */
#include "global_data.h"
#include "program_folder.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

// Categories and faces are numbered separately, and a gap ends each: without Category_2 the faces
// of C are not read, and without FACE_A03 the face A04 is not. That leaves one category with two
// faces. An unknown code gives an empty path.
TEST(CatalogueFiles, FacesStopAtTheFirstMissingCategoryAndNumber)
{
    ProgramFolder program;
    program.writeUtf16("Face/Face.ini", u"[Category_1]\nID=1\nNAME=默认\n[Category_3]\nID=3\n"
                                        u"[FACE_A01]\nID=/wx\nPATH=Face\\01.gif\ntip=微笑\n"
                                        u"[FACE_A02]\nID=/WX\nPATH=Face\\02.gif\n"
                                        u"[FACE_A04]\nID=/late\nPATH=Face\\04.gif\n"
                                        u"[FACE_C01]\nID=/c\nPATH=Face\\c.gif\n");
    CCatalogueFiles catalogue;
    catalogue.LoadFaces();
    ASSERT_EQ(catalogue.Faces.size(), 1u);
    ASSERT_EQ(catalogue.Faces[0].size(), 2u);
    EXPECT_EQ(CString(catalogue.Faces[0][0].tip), u"微笑");
    EXPECT_EQ(catalogue.GetFacePath(u"/wx"), u"Face\\01.gif");
    EXPECT_EQ(catalogue.GetFacePath(u"/WX"), u"Face\\02.gif") << "codes compare with their case";
    EXPECT_EQ(catalogue.GetFacePath(u"/late"), u"");
    EXPECT_EQ(catalogue.GetFacePath(u"/c"), u"");

    catalogue.FreeFaces();
    EXPECT_TRUE(catalogue.Faces.empty());
}

TEST(CatalogueFiles, PicturePathsNeverLeaveTheProgramFolder)
{
    ProgramFolder program;
    // Three ways out of the folder: climbing with .. parts, an absolute path and a drive letter.
    // The fourth name merely begins with two dots and is allowed, since .. counts only as a whole
    // part of the path. It is also the last in the row, so a refused path does not end the
    // numbering.
    program.writeUtf16("Face/Face.ini", u"[Category_1]\nID=1\n"
                                        u"[FACE_A01]\nID=up\nPATH=Face\\..\\..\\secret.gif\n"
                                        u"[FACE_A02]\nID=abs\nPATH=/etc/passwd\n"
                                        u"[FACE_A03]\nID=drive\nPATH=C:\\x.gif\n"
                                        u"[FACE_A04]\nID=ok\nPATH=Face\\..gif\n");
    program.writeUtf16("Game/RoomGame.ini", u"[RoomGame1]\nUrl=http://127.0.0.1/g\nPicpath =..\\g.png\n");
    CCatalogueFiles catalogue;
    catalogue.LoadFaces();
    catalogue.LoadRoomGames();
    EXPECT_EQ(catalogue.GetFacePath(u"up"), u"");
    EXPECT_EQ(catalogue.GetFacePath(u"abs"), u"");
    EXPECT_EQ(catalogue.GetFacePath(u"drive"), u"");
    EXPECT_EQ(catalogue.GetFacePath(u"ok"), u"Face\\..gif");
    // The game itself stays in the list; only its picture path is emptied.
    ASSERT_EQ(catalogue.RoomGames.size(), 1u);
    EXPECT_EQ(CString(catalogue.RoomGames[0].picpath), u"");
}

TEST(CatalogueFiles, StarListsKeepSetPositionsUntilTheFirstMissingOne)
{
    ProgramFolder program;
    // A stored 0 holds its place, so WeekStar3 is still found at position 3. The missing WeekStar4
    // ends the week list before the 9, and the -1 ends the month list before the 12.
    program.writeUtf16("Item/Stars.ini", u"[WEEKSTAR]\nWeekStar1=5\nWeekStar2=0\nWeekStar3=7\nWeekStar5=9\n"
                                         u"[MONTHMASTER]\nMonthMaster1=11\nMonthMaster2=-1\nMonthMaster3=12\n");
    CCatalogueFiles catalogue;
    catalogue.LoadStars();
    // The first argument is the position, counted from 1, the second the list, counted from 0. A
    // position or list without a value reads as 0, the same as a stored 0.
    EXPECT_EQ(catalogue.GetStarListValue(1, 0), 5);
    EXPECT_EQ(catalogue.GetStarListValue(2, 0), 0);
    EXPECT_EQ(catalogue.GetStarListValue(3, 0), 7);
    EXPECT_EQ(catalogue.GetStarListValue(4, 0), 0);
    EXPECT_EQ(catalogue.GetStarListValue(5, 0), 0);
    EXPECT_EQ(catalogue.GetStarListValue(1, 3), 11);
    EXPECT_EQ(catalogue.GetStarListValue(3, 3), 0);
    EXPECT_EQ(catalogue.GetStarListValue(1, 1), 0);

    program.writeUtf16("Item/Stars.ini", u"[WEEKSTAR]\nWeekStar1=6\n");
    catalogue.LoadStars();
    EXPECT_EQ(catalogue.Stars.size(), 1u) << "an updated file replaces the lists";
}

TEST(CatalogueFiles, ChannelsTakeTheDefaultIndexAndLaterDuplicatesWin)
{
    ProgramFolder program;
    // Channel 12 appears twice and the later entry sets its index to 5. The id 0 ends the list, so
    // channel 30 is not read.
    program.writeUtf16("Channal.ini", u"[Channal]\nDefaultChannal=3\nChannalId1=12\n"
                                      u"ChannalId2=20\nChannalIndex2=1\nChannalId3=12\nChannalIndex3=5\n"
                                      u"ChannalId4=0\nChannalId5=30\n");
    CCatalogueFiles catalogue;
    // The value before any file is loaded; DefaultChannal then replaces it.
    EXPECT_EQ(catalogue.DefaultChannelIndex, 8);
    catalogue.LoadChannels();
    EXPECT_EQ(catalogue.DefaultChannelIndex, 3);
    EXPECT_EQ(catalogue.ChannelOrder, (std::map<LONG, int>{{12, 5}, {20, 1}}));

    program.writeUtf16("Channal.ini", u"[Channal]\nChannalId1=12\n");
    catalogue.LoadChannels();
    // A channel without its own index gets 0, not the value in DefaultChannelIndex. Channel 20
    // from the first file is gone.
    EXPECT_EQ(catalogue.ChannelOrder, (std::map<LONG, int>{{12, 0}}));
}

TEST(CatalogueFiles, ColourBarsFollowTheirCountWithinWhatTheFileHolds)
{
    ProgramFolder program;
    // The count of 2 leaves ColorBar_2 out although the file has it. ColorBar_1 has no Item and
    // gets an empty one, which keeps names and items at the same positions.
    program.writeUtf16("colorbar/colorbar.ini", u"[Info]\nCount=2\n[ColorBar_0]\nName=生日快乐\nItem=<b>生日</b>\n"
                                                u"[ColorBar_1]\nName=晚安\n[ColorBar_2]\nName=extra\n");
    CCatalogueFiles catalogue;
    catalogue.LoadColorBars();
    EXPECT_EQ(catalogue.ColorBarNames, (std::vector<CString>{u"生日快乐", u"晚安"}));
    EXPECT_EQ(catalogue.ColorBarItems, (std::vector<CString>{u"<b>生日</b>", u""}));

    // The largest int as a count, with one bar in the file. The loader must not work through the
    // number: the time limit catches a loop over it, and the size of 2 matches the two sections in
    // the file, not the count.
    program.writeUtf16("colorbar/colorbar.ini", u"[Info]\nCount=2147483647\n[ColorBar_0]\nName=a\n");
    const auto start = std::chrono::steady_clock::now();
    catalogue.LoadColorBars();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(catalogue.ColorBarNames.size(), 2u);
}

TEST(CatalogueFiles, RoomGamesEndAtTheFirstEmptyUrl)
{
    ProgramFolder program;
    // Picpath is written with a space before the equals sign and must still be found. The empty
    // Url of RoomGame2 ends the list, so RoomGame3 is not read.
    program.writeUtf16("Game/RoomGame.ini", u"[Default]\nHeight=480\nWidth=\n"
                                            u"[RoomGame1]\nUrl=http://127.0.0.1/dice\nHeight=300\nWidth=400\n"
                                            u"Picpath =Game\\dice.png\n"
                                            u"[RoomGame2]\nUrl=\n[RoomGame3]\nUrl=http://127.0.0.1/late\n");
    CCatalogueFiles catalogue;
    // Put in place before loading, because the file's Width is empty and must not overwrite it;
    // Height has a value and is taken.
    WideCopy(catalogue.DefaultGameWidth, 20, u"640");
    catalogue.LoadRoomGames();
    ASSERT_EQ(catalogue.RoomGames.size(), 1u);
    const RoomGameEntry& game = catalogue.RoomGames[0];
    EXPECT_EQ(CString(game.url), u"http://127.0.0.1/dice");
    EXPECT_EQ(CString(game.height), u"300");
    EXPECT_EQ(CString(game.width), u"400");
    EXPECT_EQ(CString(game.picpath), u"Game\\dice.png");
    EXPECT_EQ(CString(catalogue.DefaultGameHeight), u"480");
    EXPECT_EQ(CString(catalogue.DefaultGameWidth), u"640") << "an empty default keeps the one in memory";
}

TEST(CatalogueFiles, CardGamePagesComeFromElementsWithId1Or2)
{
    ProgramFolder program;
    // The id picks the slot, id 1 the first and id 2 the second, whatever the element's name or
    // place in the file. The three elements stand side by side without a common root, and the
    // loader has to accept that. A width that is no number becomes 0.
    program.write("Game/FightLandlord.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<Game id=\"2\" width=\"800\" height=\"600\" url=\"http://127.0.0.1/b\" name=\"斗地主\"/>\n"
                                            "<Other id=\"1\" width=\"x\" url=\"http://127.0.0.1/a\"/>\n"
                                            "<Game id=\"3\" width=\"1\" name=\"ignored\"/>\n");
    CCatalogueFiles catalogue;
    catalogue.LoadFightLandlord();
    EXPECT_EQ(catalogue.CardGames[0].width, 0);
    EXPECT_EQ(CString(catalogue.CardGames[0].url), u"http://127.0.0.1/a");
    EXPECT_EQ(catalogue.CardGames[1].width, 800);
    EXPECT_EQ(catalogue.CardGames[1].height, 600);
    EXPECT_EQ(CString(catalogue.CardGames[1].name), u"斗地主");

    program.write("Game/FightLandlord.xml", "<Game id=\"1\" width=");
    catalogue.LoadFightLandlord();
    EXPECT_EQ(CString(catalogue.CardGames[1].url), u"") << "an unreadable file leaves empty pages";
}

TEST(CatalogueFiles, TheWordFilterReadsAnsiLinesUntilAnOverlongOne)
{
    ProgramFolder program;
    const std::string gbk = WideToAnsi(u"脏话");
    // Both line endings are accepted and the blank line is skipped. The line of 300 characters
    // ends the reading, so "after" does not get in.
    program.write("fiter.dat", "bad\r\n" + gbk + "\n\nworse\n" + std::string(300, 'x') + "\nafter\n");
    CCatalogueFiles catalogue;
    catalogue.LoadWordFilter();
    EXPECT_EQ(catalogue.WordFilter, (std::vector<CString>{u"bad", u"脏话", u"worse"}));

    // The exact limit: 254 characters are kept, 255 already end the list, and "last" is not
    // reached.
    program.write("fiter.dat", std::string(254, 'y') + "\n" + std::string(255, 'z') + "\nlast");
    catalogue.LoadWordFilter();
    ASSERT_EQ(catalogue.WordFilter.size(), 1u);
    EXPECT_EQ(catalogue.WordFilter[0].GetLength(), 254);
}

TEST(CatalogueFiles, TheDefaultProgramFolderStartsWithEmoticonsStarsAndChannels)
{
    ProgramFolder program;
    std::filesystem::copy(OSTREL_PROGRAMDATA_DIR, program.folder().path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    for (const char* name : {"Face/Face.ini", "Item/Stars.ini", "colorbar/colorbar.ini", "Game/RoomGame.ini"})
        EXPECT_TRUE(program.startsWithMark(name)) << name;
    CGlobalData data;
    // Fixed answers in place of the machine's own identifiers, set before LoadAll.
    data.SetMachineIdSources({[] { return std::string("disk"); }, [] { return std::string(); }});
    data.LoadAll();
    data.LoadRoomGames();

    // Chat lines find a face by ":" and four characters: any, the category
    // letter, two digits; the rank filters know categories A to E.
    ASSERT_EQ(data.Faces.size(), 5u);
    for (size_t c = 0; c < data.Faces.size(); ++c) {
        ASSERT_FALSE(data.Faces[c].empty());
        for (const FaceEntry& face : data.Faces[c]) {
            const std::u16string id(face.id);
            SCOPED_TRACE(WideToUtf8(id));
            // Fatal, because the next lines index the characters of the code. The category sets
            // the second one: the first list needs A, the fifth E.
            ASSERT_EQ(id.size(), 4u);
            EXPECT_EQ(id[1], static_cast<char16_t>(u'A' + c));
            EXPECT_TRUE(id[2] >= u'0' && id[2] <= u'9' && id[3] >= u'0' && id[3] <= u'9');
            EXPECT_TRUE(FileExists(program.folder().wide() + face.path));
        }
    }
    // A colour bar closes the say line it ends, which writes no closing tag
    // of its own; one with a picture names it under the program folder.
    bool picture = false;
    for (const CString& item : data.ColorBarItems) {
        EXPECT_EQ(item.Right(6), u"</div>") << WideToUtf8(item.str());
        const int at = item.Find(u"<img src=\"");
        if (at < 0)
            continue;
        picture = true;
        // The searched text is 10 characters long, so from is the first character of the path and
        // to the quote that closes it.
        const int from = at + 10, to = item.Find(u'"', from);
        EXPECT_TRUE(FileExists(program.folder().wide() + item.Mid(from, to - from))) << WideToUtf8(item.str());
    }
    // Without this the loop could pass with no picture path checked at all.
    EXPECT_TRUE(picture);
    EXPECT_FALSE(data.Stars.empty());
    EXPECT_FALSE(data.ChannelOrder.empty());
    EXPECT_FALSE(data.ColorBarNames.empty());
    ASSERT_FALSE(data.RoomGames.empty());
    EXPECT_TRUE(FileExists(program.folder().wide() + data.RoomGames[0].picpath));
    EXPECT_NE(data.CardGames[0].width, 0);
    EXPECT_NE(data.CardGames[1].width, 0);
    EXPECT_FALSE(data.WordFilter.empty());
}
