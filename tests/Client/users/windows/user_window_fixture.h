// A fake room window holding a user bar: it records what the bar's lists
// ask of the room (chat targets, leave lines, menu requests).
#pragma once

#include "global_data.h"
#include "language_table.h"
#include "paths.h"
#include "recording_wnd.h"
#include "skin_manager.h"
#include "ui_testing.h"
#include "user_fixture.h"
#include "wnd_user_bar.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeRoom : public IUserBarRoom {
public:
    explicit FakeRoom(CWnd& window) : m_window(window) {}
    void SelectChatTarget(const CString& name, LONG userId) override { targets.emplace_back(name, userId); }
    bool IsConsentMicUser(LONG) const override { return false; }
    CWnd* MenuWindow() override { return &m_window; }
    int RoomKind() const override { return kind; }
    // An unknown id returns false and leaves user as it was.
    bool FindRoomUser(LONG userId, RoomUserRecord& user) const override
    {
        const auto found = table.find(userId);
        if (found == table.end())
            return false;
        user = found->second;
        return true;
    }
    // Both vectors grow together, so the same index in each belongs to the same notice.
    void LeaveNotice(const RoomUserRecord& user) override { leaveLines.push_back(user.userId); leaveRows.push_back(rowsAtLeave()); }

    int kind = 1;
    std::map<LONG, RoomUserRecord> table;
    std::vector<std::pair<CString, LONG>> targets;
    std::vector<LONG> leaveLines;
    std::vector<int> leaveRows;
    // A result of -1 shows that a test installed no counter.
    std::function<int()> rowsAtLeave = [] { return -1; };

private:
    CWnd& m_window;
};

constexpr LONG kViewer = 20000001;

class UserBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the language table and the skins are loaded, so that those steps already run
        // with this directory.
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_LanguageTable.LoadFile(0);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        // These globals outlive a test, so what one test wrote into them must be cleared for the
        // next.
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewer;
        g_GlobalData.OwnRoomUser = {};
    }
    void TearDown() override
    {
        // The bar is a child of the window and goes first. The room it points to is left to the
        // fixture's destructor and so outlives it.
        bar.reset();
        window.reset();
        SetAppPathOverride(u"");
    }
    // A second call replaces the window, room and bar, so a reference from an earlier call is no
    // longer valid.
    CWndUserBar& Open(int mode = 0, bool newBar = false)
    {
        window = std::make_unique<uitest::RecordingWnd>(CRect(20, 20, 320, 620));
        room = std::make_unique<FakeRoom>(*window);
        bar = newBar ? std::make_unique<CWndNewUserBar>() : std::make_unique<CWndUserBar>();
        bar->SetMode(mode);
        EXPECT_TRUE(bar->Create(window.get(), 1276, room.get(), &events));
        bar->MoveWindow(0, 0, 240, 580);
        uitest::Pump();
        return *bar;
    }
    // A user entering: the room's table has him, the bar lists him.
    void Enter(const RoomUserRecord& user)
    {
        // The table is filled first, so a lookup made while the bar adds the user already finds
        // him.
        room->table[user.userId] = user;
        bar->AddUser(user);
    }
    // Reads the model's order, not the rows of the list control.
    std::vector<LONG> Ids(UserTab tab) const
    {
        std::vector<LONG> ids;
        const CUserOrderList& rows = bar->Model()->List(tab);
        for (int i = 0; i < rows.Count(); ++i)
            ids.push_back(rows.RecordAt(i)->userId);
        return ids;
    }

    // Declared first and therefore destroyed last, after the bar that was given its address.
    FakeEvents events;
    std::unique_ptr<uitest::RecordingWnd> window;
    std::unique_ptr<FakeRoom> room;
    std::unique_ptr<CWndUserBar> bar;
};
