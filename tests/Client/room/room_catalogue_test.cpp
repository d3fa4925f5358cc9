// A catalogue update in the room window: the version, the request, the
// parts, the swap, the missing pictures fetched from the resource host into
// the partner's folder, the version stored and the catalogue file rewritten.
#include "room_fixture.h"

#include "named_mutex.h"
#include "room_window_messages.h"
#include "room_prop_state.h"
#include "scoped_runtime_folder.h"
#include "settings_files.h"
#include "scratch_program_folder.h"
#include "temp_folder.h"
#include "web_site.h"

namespace {

// Plays a catalogue update against a local web site and a scratch program folder. A test sends the
// version, the categories and the parts as text notices; the room collects the parts, swaps the
// catalogue once it is complete and then fetches the missing pictures under a named mutex. The
// swap happens while the last part is being handled, but the downloads need the message loop, so
// tests pump until the version is stored. The stored version is the sign that a run was committed.
constexpr int kWaitMs = 30000;

class RoomCatalogueTest : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        // The path is held in two places, the override and the global data, and both must name the
        // scratch folder before settings are written or a room opens.
        SetAppPathOverride(folder.wide());
        g_GlobalData.AppPath = folder.wide();
        ASSERT_TRUE(site.listening());
        // Address and port together send the picture requests to the local site instead of a real
        // host.
        CSettingsFiles::SetIniString(u"diy.ini", u"OTHERS", u"FtpAddrNew", u"127.0.0.1");
        CSettingsFiles::SetIniInt(u"diy.ini", u"OTHERS", u"ResourcePort", site.port());
        for (const char* file : {"1_6.png", "1_1.gif", "1_4.png", "3_6.png", "3_1.gif", "3_4.png", "4_6.png",
                                 "4_1.gif", "4_4.png"}) {
            // Here the body is the bare file name, while the other folder's bodies start with "rv
            // ", so a saved picture tells which folder it came from.
            site.Put(std::string("/gift/Qz/") + file, file);
            site.Put(std::string("/gift/Rv/") + file, std::string("rv ") + file);
        }
    }

    void TearDown() override
    {
        RoomWindowTest::TearDown();
        g_GlobalData.AppPath = GetAppPath();
    }

    // The catalogue file the room finds at entry: prop 1, unchanged since.
    void WriteOldCatalogue(const std::string& folderName)
    {
        CreateDirectoryTree(folder.wideFile(folderName));
        folder.write(folderName + "/stage0.xml",
                     "<?xml version=\"1.0\"?>\n<body>\n\t<CategoryInfo>\n\t\t<Category ID=\"1\" Name=\"旧\" Index=\"1\" />\n"
                     "\t</CategoryInfo>\n\t<PropsInfo>\n\t\t<Prop ID=\"1\" Name=\"玫瑰\" ModifyTime=\"100\" />\n"
                     "\t</PropsInfo>\n</body>\n");
    }
    void TextNotice(WPARAM type, std::vector<BYTE> payload)
    {
        // The connection queues the notice, and the window gets the pointer to it in a message
        // that is handled before SendMessage returns.
        RoomNotice* n = room->GetConnection().QueueNotice(static_cast<LONG>(type), payload.data(),
                                                          static_cast<LONG>(payload.size()));
        room->SendMessage(WM_ROOM_TEXT_NOTIFY, type, reinterpret_cast<LPARAM>(n));
    }
    void Version(LONG version)
    {
        std::vector<BYTE> p(4);
        std::memcpy(p.data(), &version, 4);
        TextNotice(34, p);
    }
    void Categories(const std::string& json) { TextNotice(33, {json.begin(), json.end()}); }
    void Chunk(short total, short count, short index, const std::string& json)
    {
        // A 14-byte header with the total at 8, this part's count at 10 and its index at 12, then
        // the text and a closing zero. The total counts props over all parts, not parts.
        std::vector<BYTE> p(14, 0);
        std::memcpy(&p[8], &total, 2);
        std::memcpy(&p[10], &count, 2);
        std::memcpy(&p[12], &index, 2);
        p.insert(p.end(), json.begin(), json.end());
        p.push_back(0);
        TextNotice(35, p);
    }
    // A catalogue of props 1 (as before), 3 and 4 (new), parts out of order,
    // after a lost catalogue's part that the next part 0 drops.
    void SendNewCatalogue()
    {
        const std::vector<LONG> before = CurrentIds();
        // No version is stored yet, which reads as 0, so 7 is newer and the room asks for the
        // catalogue.
        Version(7);
        EXPECT_EQ(quillet->requests, (std::vector<std::string>{"catalogue"}));
        Categories(R"({"CATEGORY":[{"ORDERID":1,"ID":1,"NAME":"普通礼物"}]})");
        // Belongs to a catalogue of 9 whose part 0 never comes; prop 99 must not turn up later.
        Chunk(9, 1, 1, R"({"STAGEINFO":[{"ID":99}]})");
        Chunk(3, 1, 0, R"({"STAGEINFO":[{"ID":1,"LASTMODIFYTIME":100,"CATEGORY":1}]})");
        EXPECT_EQ(CurrentIds(), before) << "not complete before its last part";
        // The counts 1 + 2 now reach the total of 3, and that makes the swap happen.
        Chunk(3, 2, 1, R"({"STAGEINFO":[{"ID":3,"LASTMODIFYTIME":7,"CATEGORY":1},{"ID":4,"CATEGORY":1}]})");
        EXPECT_EQ(CurrentIds(), (std::vector<LONG>{1, 3, 4})) << "complete with its last part";
    }
    std::vector<LONG> CurrentIds()
    {
        std::vector<LONG> ids;
        for (const PropInfo& p : CurrentProps())
            ids.push_back(p.ID);
        return ids;
    }
    // The default of 0 stands for a version that was never stored.
    int StoredVersion(const char16_t* key) { return CGlobalData::GetIniInt(u"StageBar_Version.ini", u"StageUpdate", key, 0); }

    // "lanmoor" is shared by every process of the runtime folder.
    ScopedRuntimeFolder runtime;
    ScratchProgramFolder folder;
    fake::WebSite site;
};

TEST_F(RoomCatalogueTest, ANewerCatalogueFetchesTheMissingPicturesThenStoresItsVersion)
{
    WriteOldCatalogue("Item");
    Open();
    Enter();
    EXPECT_EQ(CurrentIds(), (std::vector<LONG>{1}));
    SendNewCatalogue();
    EXPECT_EQ(CurrentIds(), (std::vector<LONG>{1, 3, 4})) << "in part order";
    // Props 3 and 4 are new. Prop 1 has the same modify time, 100, in the old file and in the new
    // part, so it gets no job.
    EXPECT_EQ(room->Catalogue().ImageJobs().size(), 2u) << "prop 1 is unchanged";
    HANDLE held = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"lanmoor");
    EXPECT_NE(held, nullptr);
    // The handle must be closed: an open one keeps the mutex's name alive, and the check at the
    // end would still find it.
    CloseMutexHandle(held);

    ASSERT_TRUE(uitest::PumpUntil([&] { return StoredVersion(u"Version") == 7; }, kWaitMs));
    EXPECT_EQ(folder.read("Item/3_6.png"), "3_6.png");
    EXPECT_EQ(folder.read("Item/4_4.png"), "4_4.png");
    // The site counts requests, which shows that the unchanged prop was not even asked for.
    EXPECT_EQ(site.Requests("/gift/Qz/1_6.png"), 0);
    const std::string file = folder.read("Item/stage0.xml");
    EXPECT_NE(file.find("ID=\"4\""), std::string::npos);
    EXPECT_NE(file.find("普通礼物"), std::string::npos);
    EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"lanmoor"), nullptr) << "released after the commit";
}

TEST_F(RoomCatalogueTest, AnotherPartnersRoomFetchesIntoItsOwnFolder)
{
    WriteOldCatalogue("Item5");
    Open();
    // The fifth argument is the partner. With 5 the room reads and writes Item5 and keeps its
    // version under Version5.
    ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, 0x0100007F, 0, 5, u"", 0), 1);
    room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
    EXPECT_EQ(CurrentIds(), (std::vector<LONG>{1}));
    SendNewCatalogue();
    ASSERT_TRUE(uitest::PumpUntil([&] { return StoredVersion(u"Version5") == 7; }, kWaitMs));
    EXPECT_EQ(folder.read("Item5/3_6.png"), "rv 3_6.png");
    EXPECT_NE(folder.read("Item5/stage0.xml").find("ID=\"3\""), std::string::npos);
    // The other key is untouched, so each partner's catalogue has a version of its own.
    EXPECT_EQ(StoredVersion(u"Version"), 0);
}

// Category 4 has small pictures only on the second partner site.
TEST_F(RoomCatalogueTest, TheSecondPartnerSitesRoomsFetchTheSmallPicturesOfCategoryFour)
{
    g_GlobalData.PartnerSiteCount = 2;
    // The partner's id has to be in the second entry, index 1, with the count covering it, for the
    // room to belong to the second site.
    g_GlobalData.PartnerSites[1].id = 5;
    Open();
    ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, 0x0100007F, 0, 5, u"", 0), 1);
    room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
    Version(7);
    Categories(R"({"CATEGORY":[{"ORDERID":1,"ID":4,"NAME":"座驾"}]})");
    Chunk(1, 1, 0, R"({"STAGEINFO":[{"ID":3,"CATEGORY":4}]})");
    ASSERT_EQ(room->Catalogue().ImageJobs().size(), 1u);
    EXPECT_EQ(CString(room->Catalogue().ImageJobs()[0].small), CString(u"3_4.png"));
    // These globals outlive the test, so they are put back for the next one.
    g_GlobalData.PartnerSiteCount = 0;
    g_GlobalData.PartnerSites[1].id = 0;
}

TEST_F(RoomCatalogueTest, WhileAnotherClientFetchesNothingIsFetchedOrStored)
{
    // Created as owned, this mutex plays the other client that is busy fetching.
    HANDLE other = CreateMutexW(nullptr, TRUE, u"lanmoor");
    ASSERT_NE(other, nullptr);
    Open();
    Enter();
    SendNewCatalogue();
    // The new catalogue is still used in memory; only the download and the stored version are left
    // out.
    EXPECT_EQ(CurrentIds(), (std::vector<LONG>{1, 3, 4}));
    uitest::Pump();
    EXPECT_EQ(site.Requests("/gift/Qz/3_6.png"), 0);
    EXPECT_EQ(StoredVersion(u"Version"), 0);
    ReleaseNamedMutex(other);
    CloseMutexHandle(other);
}

TEST_F(RoomCatalogueTest, AFailedDownloadStoresNoVersionAndLetsTheMutexGo)
{
    Open();
    Enter();
    SendNewCatalogue();
    // Reports the failure by hand right after the parts have started the run, before any messages
    // are pumped.
    room->SendMessage(WM_STAGE_RES_FAILED, 1, 0);
    EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"lanmoor"), nullptr);
    // The stopped run posts nothing more: no late done stores the version.
    uitest::Pump();
    EXPECT_EQ(StoredVersion(u"Version"), 0);
    EXPECT_FALSE(FileExists(folder.wideFile("Item/3_6.png")));
}

} // namespace
