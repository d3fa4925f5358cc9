// A room for the mic bars that records what they ask, a parent window, a
// mixer in memory and the viewer's records in the global data.
#pragma once

#include "fake_mixer_devices.h"
#include "global_data.h"
#include "language_table.h"
#include "paths.h"
#include "rank_words.h"
#include "recording_wnd.h"
#include "room_viewer_state.h"
#include "skin_manager.h"
#include "ui_testing.h"
#include "wnd_maixu_bar.h"
#include "wnd_sscreen_manager_bar.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

inline bool operator==(const MicRequestRecord& a, const MicRequestRecord& b)
{
    return a.ownId == b.ownId && a.operation == b.operation && a.seat == b.seat && a.targetId == b.targetId;
}

inline std::ostream& operator<<(std::ostream& out, const MicRequestRecord& r)
{
    return out << "{" << r.ownId << ", " << r.operation << ", " << r.seat << ", " << r.targetId << "}";
}

constexpr LONG kViewer = 20000001, kOther = 30000001;

class FakeMicRoom : public IMicBarRoom {
public:
    int GetRoomKind() override { return kind; }
    // Seats are numbered from 1, while the array starts at 0. A seat outside 1..3 reads as empty,
    // the same as an id of 0.
    LONG GetMicUserId(int seat) override { return seat >= 1 && seat <= 3 ? seats[seat - 1] : 0; }
    bool GetUser(LONG userId, RoomUserRecord& out) override
    {
        // For an unknown user out is left untouched, so callers must look at the result first.
        auto it = table.find(userId);
        if (it == table.end())
            return false;
        out = it->second;
        return true;
    }
    void MicRequest(const MicRequestRecord& record) override { requests.push_back(record); }
    void StopAutoMicTimer() override { calls.push_back("stop auto mic"); }
    void RequestPrivateMic(LONG userId, int up, int consent) override
    {
        // Requests carry the caller's id, and it must be the viewer's. It is checked here because
        // the recorded text holds just the two flags.
        EXPECT_EQ(userId, kViewer);
        calls.push_back("private " + std::to_string(up) + " " + std::to_string(consent));
    }
    void ShowPrivateMicManager() override { calls.push_back("private mic manager"); }
    size_t PrivateMicSeatCount(bool consent) override { return consent ? consentSeats : vipSeats; }
    void OnMicQueueFolded(int folded) override { folds.push_back(folded); }
    std::optional<RoomUserRecord> FindUser(LONG userId) override
    {
        RoomUserRecord user{};
        return GetUser(userId, user) ? std::optional<RoomUserRecord>(user) : std::nullopt;
    }
    // Writes the position into the room's table and returns a copy of the updated record. Tests
    // read the table afterwards to see that a queue change reached the room; an unknown user
    // changes nothing.
    std::optional<RoomUserRecord> SetMicPosition(LONG userId, LONG position) override
    {
        auto it = table.find(userId);
        if (it == table.end())
            return std::nullopt;
        it->second.seatValue = position;
        return it->second;
    }

    int kind = 0;
    LONG seats[3] = {};
    // Users known to the room, by id. OpenManagerBar() carries it over to the new room, unlike the
    // seats, counts and records around it.
    std::map<LONG, RoomUserRecord> table;
    size_t vipSeats = 0, consentSeats = 0;
    std::vector<MicRequestRecord> requests;
    std::vector<std::string> calls;
    std::vector<int> folds;
};

// Sets up the global state the bars read and takes it down again, so that tests don't see each
// other's viewer or mixer. Tests set the viewer and room, open a bar through one of the Open
// functions, send it messages and then compare what the room recorded.
class MicBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, as the language table and the skins are loaded after it from the program
        // directory.
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_LanguageTable.LoadFile(0);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        SetSystemMixerDevices(&mixers);
        SetViewer("");
        g_RoomViewer() = {};
        window = std::make_unique<uitest::RecordingWnd>(CRect(20, 20, 520, 520));
    }
    void TearDown() override
    {
        // The bars are children of the window and hold a pointer to the room, so they go before
        // both. The mixer devices are withdrawn last of the three, when no bar is left to use
        // them.
        managerBar.reset();
        queueBar.reset();
        window.reset();
        SetSystemMixerDevices(nullptr);
        SetAppPathOverride(u"");
        g_GlobalData.OwnRoomUser = {};
        g_GlobalData.CurrentUser = {};
    }

    // A fresh bar over a room that has recorded nothing yet.
    CWndSScreenManangerBar& OpenManagerBar()
    {
        // The old bar goes first, since it points at the room that is about to be overwritten.
        // Seats, counts and records set before this call are lost; set them afterwards.
        managerBar.reset();
        const auto table = room.table;
        room = FakeMicRoom{};
        room.table = table;
        managerBar = std::make_unique<CWndSScreenManangerBar>();
        managerBar->SetRoom(&room);
        EXPECT_TRUE(managerBar->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 232, 59), window.get(), 0xFFFF));
        managerBar->MoveWindow(0, 0, 232, 59);
        uitest::Pump();
        return *managerBar;
    }
    // Unlike OpenManagerBar(), keeps the room as the test has prepared it.
    CWndMaixuBar& OpenQueueBar()
    {
        queueBar = std::make_unique<CWndMaixuBar>();
        queueBar->SetRoom(&room);
        EXPECT_TRUE(queueBar->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 232, 200), window.get(), 0xFFFF));
        queueBar->MoveWindow(0, 0, 232, 200);
        uitest::Pump();
        return *queueBar;
    }
    // The viewer with these ranks, in the account and in the room.
    void SetViewer(const char* ranks)
    {
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewer;
        g_GlobalData.CurrentUser.roleWord = Role(ranks);
        g_GlobalData.OwnRoomUser = {};
        g_GlobalData.OwnRoomUser.userId = kViewer;
        g_GlobalData.OwnRoomUser.roleWord = Role(ranks);
        RoomUserRecord& own = room.table[kViewer];
        own.userId = kViewer;
        own.roleWord = Role(ranks);
    }
    // Changes just the room's table. Leaving out stateBits clears them, so a seat number alone
    // doesn't put the viewer on a microphone.
    void SeatViewer(LONG position, LONG stateBits = 0)
    {
        room.table[kViewer].seatValue = position;
        room.table[kViewer].stateBits = stateBits;
    }
    void AddRoomUser(LONG id, const char16_t* name)
    {
        RoomUserRecord& user = room.table[id];
        user.userId = id;
        std::u16string text(name);
        // Copies at most 31 units and no terminator. The zero behind the name comes from the fresh
        // map entry, so give an id one name per test.
        std::copy(text.begin(), text.begin() + std::min<size_t>(text.size(), 31), user.name);
    }
    static const MicQueueChange* Change(LONG action, LONG value, LONG user)
    {
        // One shared object, overwritten by the next call: pass the result straight on and don't
        // keep two of them.
        static MicQueueChange change;
        change = {0, action, value, user};
        return &change;
    }

    FakeMixerDevices mixers;
    FakeMicRoom room;
    std::unique_ptr<uitest::RecordingWnd> window;
    // Declared after the room and the window, so that members too are destroyed bars first.
    std::unique_ptr<CWndSScreenManangerBar> managerBar;
    std::unique_ptr<CWndMaixuBar> queueBar;
};
