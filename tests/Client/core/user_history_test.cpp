/*
 * Checks what the client remembers between runs: the last account, the favourite and recent rooms,
 * and the per-user DAT file of weekly records. Accounts stay in the main settings file, rooms go
 * to the current settings file, and records go to a file named after the user id. CGlobalData
 * loads these into its members and saves them back, so the tests write files, load, change
 * members, save and look at the files again. The week rule depends on the clock and the time zone,
 * and tests that rely on it fix both.
 */
#include "global_data.h"
#include "local_time_zone.h"
#include "program_folder.h"
#include "text_scramble.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

// Serializes the records properly, then overwrites the count and the record size, so a header can
// contradict the data behind it. The header is three 4-byte numbers: the stamp at 0, the count at
// 4 and the record size at 8.
std::string Dat(LONG stamp, LONG count, LONG recordSize, const std::vector<UserDatRecord>& records = {})
{
    std::string bytes = SerializeUserDat(stamp, records);
    const LONG header[2] = {count, recordSize};
    bytes.replace(4, 8, reinterpret_cast<const char*>(header), 8);
    return bytes;
}

// The second record holds 0xFFFFFFFF so that a value read back as signed would be noticed.
const std::vector<UserDatRecord> kRecords = {{1001, 7, 3, 40}, {1002, 0, 0xFFFFFFFF, 1}};

// A client whose clock the test sets.
struct Client {
    explicit Client(long long now = 0) : data(std::make_unique<CGlobalData>()), time(now)
    {
        // The clock reads the time member through this, so a test can move the time later on. It
        // also means that a Client has to stay where it was built.
        data->SetClock([this] { return time; });
    }
    std::unique_ptr<CGlobalData> data;
    long long time;
};

} // namespace

TEST(SavedAccounts, TheLastAccountIsReadUnderItsNumbersSuffix)
{
    struct Case {
        const char* name;
        std::u16string loginInfo;
        const char16_t* expectedName;
        int expectedIndex;
    };
    // Passwords are stored scrambled, so the file below needs the scrambled form for the load to
    // give back s3cret.
    const CString secret = ScrambleText(u"s3cret", 1);
    const Case cases[] = {
        {"number 0 has no suffix", u"UserIndex=0\nUserName=alice\nUserName3=carol\n", u"alice", 0},
        {"number 3 reads the keys ending in 3", u"UserIndex=3\nUserName=alice\nUserName3=carol\n", u"carol", 3},
        {"a missing index is number 0", u"UserName=alice\n", u"alice", 0},
        {"a negative index reads number 0", u"UserIndex=-2\nUserName=alice\n", u"alice", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder program;
        // The same password is stored with and without the suffix, so it reads the same in all
        // cases. UserId exists with suffix 3 alone, which is why the other cases expect 0.
        program.writeUtf16("Config/Config.ini", u"[LOGININFO]\n" + c.loginInfo + u"Password=" + secret.str() +
                                                    u"\nPassword3=" + secret.str() +
                                                    u"\nAutoSave3=1\nAutoLogin3=1\nUserId3=42\n");
        CGlobalData data;
        data.LoadLastAccount();
        EXPECT_EQ(data.LastAccount.name, c.expectedName);
        EXPECT_EQ(data.LastAccount.password, u"s3cret");
        // The index of -2 comes back as 0, so a later save would use the keys without a suffix.
        EXPECT_EQ(data.LastAccount.index, c.expectedIndex);
        EXPECT_EQ(data.LastAccount.UserId, c.expectedIndex == 3 ? 42 : 0);
    }
}

TEST(SavedAccounts, AnAccountWithoutANameLeavesTheRecordAsItWas)
{
    ProgramFolder program;
    // Number 2 has a password but no UserName2. The plain UserName belongs to number 0 and must
    // not be taken in its place.
    program.writeUtf16("Config/Config.ini", u"[LOGININFO]\nUserIndex=2\nUserName=alice\nPassword2=ABCD\n");
    CGlobalData data;
    data.LastAccount.name = u"kept";
    data.LastAccount.AutoLogin = 1;
    data.LoadLastAccount();
    EXPECT_EQ(data.LastAccount.name, u"kept");
    // AutoLogin is checked as well as the name, because a load that gave up halfway could already
    // have reset the other fields.
    EXPECT_EQ(data.LastAccount.AutoLogin, 1);
}

TEST(SavedAccounts, AccountsRoundTripAndStayInConfigIniAfterTheUserFileIsCurrent)
{
    ProgramFolder program;
    LoginAccount saved;
    saved.name = u"用户七";
    saved.password = u"密码pw";
    saved.AutoSave = 1;
    saved.AutoLogin = 1;
    saved.index = 7;
    saved.UserId = 5007;
    saved.LoginId = 88;
    saved.LoginWithId = 0;
    WriteSavedAccount(saved);
    // The load picks its account by UserIndex, so the test points it at number 7, whose keys carry
    // that suffix.
    CSettingsFiles::SetIniInt(CSettingsFiles::kMainFile, u"LOGININFO", u"UserIndex", 7);

    CString stored = CSettingsFiles::GetIniString(CSettingsFiles::kMainFile, u"LOGININFO", u"Password7", u"");
    EXPECT_FALSE(stored.IsEmpty());
    EXPECT_EQ(stored.Find(u"密码pw"), -1) << "the password is never stored in clear";

    // The login flow makes the user's own file current before the account
    // is read again; the accounts stay where they were written.
    CGlobalData data;
    // The switch also reloads LastAccount. 5007.ini does not exist here, so the values checked
    // below can come from Config.ini alone.
    data.SwitchSettingsFile(u"5007.ini");
    const LoginAccount& loaded = data.LastAccount;
    EXPECT_EQ(loaded.name, saved.name);
    EXPECT_EQ(loaded.password, saved.password);
    EXPECT_EQ(loaded.AutoSave, 1);
    EXPECT_EQ(loaded.AutoLogin, 1);
    EXPECT_EQ(loaded.index, 7);
    EXPECT_EQ(loaded.UserId, 5007);
    EXPECT_EQ(loaded.LoginId, 88);
    EXPECT_EQ(loaded.LoginWithId, 0);
}

TEST(RoomHistory, MissingIndexesAreSkippedAndTheListsRoundTrip)
{
    ProgramFolder program;
    // The favourites claim 3 entries but number 1 is missing, and the recent rooms hold -1 at
    // number 1. Both gaps are skipped and the entry after them is still read, giving 100 and 300,
    // and 7 and 9.
    program.writeUtf16("Config/Config.ini", u"[STOREROOM]\nnStoreCount=3\nnRoomID0=100\nnTime0=1700000000\n"
                                            u"nRoomID2=300\nnTime2=1700000300\n"
                                            u"[LASTINROOM]\nnLastInCount=3\nnRoomID0=7\nnRoomID1=-1\nnRoomID2=9\n");
    CGlobalData data;
    data.LoadFavouriteRooms();
    data.LoadRecentRooms();
    ASSERT_EQ(data.FavouriteRooms.size(), 2u);
    EXPECT_EQ(data.FavouriteRooms.front().roomId, 100);
    EXPECT_EQ(data.FavouriteRooms.back().roomId, 300);
    EXPECT_EQ(data.FavouriteRooms.back().time, 1700000300);
    EXPECT_EQ(data.RecentRooms, (std::list<LONG>{7, 9}));

    // Saving renumbers from 0 and leaves no trace of the old numbering.
    data.FavouriteRooms.push_back({400, 1700000400});
    data.RecentRooms.pop_front();
    data.SaveFavouriteRooms();
    data.SaveRecentRooms();
    const CString file = data.GetSettingsFile();
    // Rooms 100, 300 and 400 are now numbers 0, 1 and 2, so 400 takes the key that held 300
    // before.
    EXPECT_EQ(CSettingsFiles::GetIniInt(file, u"STOREROOM", u"nRoomID2", -1), 400);
    EXPECT_EQ(CSettingsFiles::GetIniInt(file, u"LASTINROOM", u"nRoomID1", -1), -1);

    CGlobalData again;
    again.LoadFavouriteRooms();
    again.LoadRecentRooms();
    ASSERT_EQ(again.FavouriteRooms.size(), 3u);
    EXPECT_EQ(again.FavouriteRooms.back().roomId, 400);
    EXPECT_EQ(again.FavouriteRooms.back().time, 1700000400);
    EXPECT_EQ(again.RecentRooms, (std::list<LONG>{9}));
}

TEST(RoomHistory, AHugeCountInADamagedFileDoesNotHangTheStart)
{
    ProgramFolder program;
    // The count is the largest 32-bit signed number. Looking up a key for each possible number
    // would take far too long, yet the one room that is really there must still load.
    program.writeUtf16("Config/Config.ini", u"[STOREROOM]\nnStoreCount=2147483647\nnRoomID0=5\nnTime0=1\n"
                                            u"[LASTINROOM]\nnLastInCount=2147483647\nnRoomID0=6\n");
    CGlobalData data;
    // steady_clock is not moved by changes to the system time. The limit of five seconds is wide,
    // to tell an endless loop from a slow machine.
    const auto start = std::chrono::steady_clock::now();
    data.LoadFavouriteRooms();
    data.LoadRecentRooms();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(data.FavouriteRooms.size(), 1u);
    EXPECT_EQ(data.FavouriteRooms.front().roomId, 5);
    EXPECT_EQ(data.RecentRooms, (std::list<LONG>{6}));
}

TEST(UserDatFile, HeadersThatDoNotFitTheFileGiveNoRecords)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool parsed;
        bool recordsValid;
        size_t records;
    };
    // The full file is 12 + 2 * 16 = 44 bytes, so a count of 3, needing 60, is refused, while a
    // count of 1 just leaves the rest unread. 0x10000001 * 16 is 0x100000010, which cut to 32 bits
    // is 16 and would seem to fit, so the size must not be worked out in 32 bits.
    const Case cases[] = {
        {"two records", Dat(77, 2, 16, kRecords), true, true, 2},
        {"no records", Dat(77, 0, 16), true, true, 0},
        {"longer than its records", Dat(77, 1, 16, kRecords), true, true, 1},
        {"record size 20", Dat(77, 2, 20, kRecords), true, false, 0},
        {"negative count", Dat(77, -1, 16, kRecords), true, false, 0},
        {"count larger than the file", Dat(77, 3, 16, kRecords), true, false, 0},
        {"count that wraps 16 x n", Dat(77, 0x10000001, 16, kRecords), true, false, 0},
        {"shorter than a header", std::string(11, '\0'), false, false, 0},
        {"empty", std::string(), false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<UserDatContents> contents = ParseUserDat(c.bytes);
        // No result at all means that the header is incomplete. With a whole header but unusable
        // records there is still a result, and its stamp can be used.
        ASSERT_EQ(contents.has_value(), c.parsed);
        if (!contents)
            continue;
        EXPECT_EQ(contents->weekStamp, 77);
        EXPECT_EQ(contents->recordsValid, c.recordsValid);
        EXPECT_EQ(contents->records.size(), c.records);
    }
    const UserDatContents two = *ParseUserDat(Dat(77, 2, 16, kRecords));
    EXPECT_EQ(two.records[1].propId, 1002);
    EXPECT_EQ(two.records[1].valueA, 0xFFFFFFFFu);
}

TEST(UserDatFile, TheWeekRuleFollowsTheLocalCalendar)
{
    // In POSIX notation CST-8 is eight hours ahead of UTC. Monday 00:00 here is still Sunday 16:00
    // in UTC, so the case from Monday to Sunday night would come out as expired if the week were
    // counted in UTC.
    LocalTimeZone zone("CST-8");
    using Z = LocalTimeZone;
    struct Case {
        const char* name;
        long long stamp;
        long long now;
        bool expired;
    };
    // 3 June 2024 is a Monday.
    const Case cases[] = {
        {"Sunday evening to Monday morning", Z::At(2024, 6, 2, 20), Z::At(2024, 6, 3, 8), true},
        {"Monday 20:00 to the next Monday 10:00", Z::At(2024, 6, 3, 20), Z::At(2024, 6, 10, 10), true},
        {"the same day, 12 hours later", Z::At(2024, 6, 3, 8), Z::At(2024, 6, 3, 20), false},
        {"Monday to Sunday night", Z::At(2024, 6, 3, 0), Z::At(2024, 6, 9, 23, 59), false},
        {"Tuesday to Thursday", Z::At(2024, 6, 4, 9), Z::At(2024, 6, 6, 18), false},
        {"Monday to the Tuesday after next", Z::At(2024, 6, 3, 9), Z::At(2024, 6, 11, 10), true},
        {"a clock set back", Z::At(2024, 6, 5, 9), Z::At(2024, 6, 5, 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A week runs from Monday to Sunday, so the age of the stamp does not decide: 12 hours
        // from Sunday to Monday end it, while almost seven days from Monday 00:00 do not. A stamp
        // later than now counts as expired.
        EXPECT_EQ(IsUserDatExpired(c.stamp, c.now), c.expired);
    }
}

TEST(UserDatFile, RecordsOfTheCurrentWeekRoundTrip)
{
    LocalTimeZone zone("CST-8");
    ProgramFolder program;
    const long long tuesday = LocalTimeZone::At(2024, 6, 4, 9);
    Client first(tuesday);
    // Set before the load, because the user id chooses the file, here 5007.DAT.
    first.data->CurrentUser.userId = 5007;
    first.data->LoadUserDatFile();
    EXPECT_EQ(first.data->UserDatWeekStamp, tuesday) << "no file starts a week now";
    first.data->UserDatRecords = kRecords;
    first.data->SaveUserDatFile();
    EXPECT_EQ(program.read("Config/5007.DAT"), SerializeUserDat(static_cast<LONG>(tuesday), kRecords));

    Client second(LocalTimeZone::At(2024, 6, 6, 18));
    second.data->CurrentUser.userId = 5007;
    second.data->LoadUserDatFile();
    ASSERT_EQ(second.data->UserDatRecords.size(), 2u);
    EXPECT_EQ(second.data->UserDatRecords[0].secondKey, 7);
    // Loading on Thursday keeps Tuesday's stamp. Moving it forward with each start would keep the
    // records alive past the end of their week.
    EXPECT_EQ(second.data->UserDatWeekStamp, tuesday);
}

TEST(UserDatFile, AnEndedWeekIsCutAndANewOneStartsWithTheNextRecords)
{
    LocalTimeZone zone("CST-8");
    ProgramFolder program;
    const long long sunday = LocalTimeZone::At(2024, 6, 2, 20);
    const long long monday = LocalTimeZone::At(2024, 6, 3, 8);
    // No user id is set in this test, so the client uses 0.DAT.
    program.write("Config/0.DAT", Dat(static_cast<LONG>(sunday), 2, 16, kRecords));

    Client client(monday);
    client.data->LoadUserDatFile();
    EXPECT_TRUE(client.data->UserDatRecords.empty());
    // The load itself empties the file; it does not wait for a save, which writes nothing while
    // there are no records.
    EXPECT_EQ(program.read("Config/0.DAT"), "");
    EXPECT_EQ(client.data->UserDatWeekStamp, monday);

    // This week's records survive the next start.
    client.data->UserDatRecords = {kRecords[0]};
    // The save writes Monday's stamp together with the record, so the start an hour later finds
    // the same week and keeps it.
    client.data->SaveUserDatFile();
    Client later(monday + 3600);
    later.data->LoadUserDatFile();
    EXPECT_EQ(later.data->UserDatRecords.size(), 1u);
}

TEST(UserDatFile, UnusableFilesLoadNoRecords)
{
    LocalTimeZone zone("CST-8");
    const long long now = LocalTimeZone::At(2024, 6, 4, 12);
    // One hour back is 11:00 on the same Tuesday, so none of the files with this stamp is dropped
    // for its age.
    const LONG earlierToday = static_cast<LONG>(now - 3600);
    struct Case {
        const char* name;
        std::string bytes;
        LONG expectedStamp;
    };
    // A stamp within the week is kept even when the records behind it are refused. A stamp of 0 or
    // an empty file starts a week now.
    const Case cases[] = {
        {"record size 20", Dat(earlierToday, 2, 20, kRecords), earlierToday},
        {"count beyond the file", Dat(earlierToday, 100, 16, kRecords), earlierToday},
        {"stamp 0", Dat(0, 2, 16, kRecords), static_cast<LONG>(now)},
        {"12 bytes, no records", Dat(earlierToday, 0, 16), earlierToday},
        {"cut to nothing", std::string(), static_cast<LONG>(now)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder program;
        program.write("Config/0.DAT", c.bytes);
        Client client(now);
        client.data->LoadUserDatFile();
        EXPECT_TRUE(client.data->UserDatRecords.empty());
        EXPECT_EQ(client.data->UserDatWeekStamp, c.expectedStamp);
        client.data->SaveUserDatFile();
        // The unusable bytes stay as they were, since neither the load nor the save of an empty
        // set changes the file.
        EXPECT_EQ(program.read("Config/0.DAT"), c.bytes) << "an empty set writes nothing";
    }
}

TEST(UserDatFile, RecordsAreSavedToTheFileTheyCameFrom)
{
    ProgramFolder program;
    program.write("Config/5007.DAT", "other user's");
    Client client(1717400000);
    client.data->LoadUserDatFile(); // the guest's, user id 0
    client.data->UserDatRecords = kRecords;
    // The id changes between load and save. The records still belong to the guest, so they must go
    // to 0.DAT and leave the other user's file alone.
    client.data->CurrentUser.userId = 5007; // an account logged in
    client.data->SaveUserDatFile();
    EXPECT_EQ(program.read("Config/5007.DAT"), "other user's");
    // The 12 bytes of the header and two records of 16 bytes.
    EXPECT_EQ(program.read("Config/0.DAT").size(), 12u + 2 * 16);
}

TEST(UserSettings, HistoryLoadsWithTheUserSettingsAndSavesWithThePlayerSettings)
{
    ProgramFolder program;
    program.writeUtf16("Config/Config.ini", u"[LOGININFO]\nUserName=alice\n");
    program.writeUtf16("Config/5007.ini", u"[STOREROOM]\nnStoreCount=1\nnRoomID0=11\nnTime0=5\n"
                                          u"[LASTINROOM]\nnLastInCount=1\nnRoomID0=12\n");
    CGlobalData data;
    // The id comes before the switch, so that the records saved at the end go to 5007.DAT.
    data.CurrentUser.userId = 5007;
    data.SwitchSettingsFile(u"5007.ini");
    EXPECT_EQ(data.FavouriteRooms.size(), 1u);
    EXPECT_EQ(data.RecentRooms.size(), 1u);
    // The rooms come from 5007.ini, but the account name still comes from Config.ini.
    EXPECT_EQ(data.LastAccount.name, u"alice");

    data.RecentRooms.push_back(13);
    data.UserDatRecords = kRecords;
    // One call saves both kinds of history: the recent rooms, now 12 and 13, to 5007.ini and the
    // records to the DAT file.
    data.SavePlayerSettings();
    EXPECT_EQ(CSettingsFiles::GetIniInt(u"Config\\5007.ini", u"LASTINROOM", u"nLastInCount", 0), 2);
    EXPECT_EQ(program.read("Config/5007.DAT").size(), 12u + 2 * 16);
}
