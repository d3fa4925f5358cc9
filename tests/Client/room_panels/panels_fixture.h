// A bare room window for the caption bars and panels: it enters its room
// over a room library that sends nothing, and writes down the window
// commands its caption bar sends it. A recording main window stands for the
// hall.
#pragma once

#include "fake_timers.h"
#include "fake_web_view.h"
#include "global_data.h"
#include "paths.h"
#include "player_dlg.h"
#include "recording_wnd.h"
#include "room_fixture.h"
#include "room_host.h"
#include "room_messages.h"
#include "skin_manager.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class CPanelRoom : public CPlayerDlg {
public:
    std::vector<std::pair<UINT, LPARAM>> sysCommands;

protected:
    afx_msg void OnSysCommand(UINT id, LPARAM lParam) { sysCommands.push_back({id, lParam}); }
    DECLARE_MESSAGE_MAP()
};

// The hall as the panels reach it.
class CRecordingRoomHost : public IRoomHost {
public:
    uitest::RecordingWnd main{CRect(20, 20, 320, 220), WS_POPUP};
    std::vector<int> settingsPages;
    int favouritesShown = 0;

    CWnd* MainWindow() override { return &main; }
    void ShowFavouriteRooms() override { ++favouritesShown; }
    void OpenSettingsDialog(int page, CWnd*) override { settingsPages.push_back(page); }
};

class RoomPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_GlobalData.AppPath = u"" OSTREL_PROGRAM_DIR;
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewerId;
        g_GlobalData.OwnRoomUser = Member(kViewerId, u"测试员");
        {
            std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
            g_GlobalData.FavouriteRooms.clear();
        }
        CRoomAV::SetModuleFolder(u"/nonexistent-av-module/");
        CRoomConnection::SetQuilletFactory({[this] { return quillet = new CRecordingQuillet; },
                                            [this](CQuillet* q) {
                                                delete q;
                                                quillet = nullptr;
                                            }});
        SetRoomHost(&host);
        if (UsesFakeWebEngine())
            engine = std::make_unique<FakeWebEngine>();
    }
    // The pictures use the real web engine.
    virtual bool UsesFakeWebEngine() const { return true; }
    void TearDown() override
    {
        room.reset();
        engine.reset();
        SetRoomHost(nullptr);
        CRoomConnection::SetQuilletFactory({});
        CRoomAV::SetModuleFolder(u"");
        SetAppPathOverride(u"");
    }

    CPanelRoom& Open()
    {
        room = std::make_unique<CPanelRoom>();
        EXPECT_TRUE(room->CreateRoomWindow());
        // Wider than the bars: the room window's own caption buttons are not under theirs.
        room->MoveWindow(0, 0, 1400, 420);
        room->ShowWindow(SW_SHOW);
        return *room;
    }
    void Enter()
    {
        ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, 0x0100007F, 0, 0, u"", 0), 1);
        room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
    }

    std::unique_ptr<FakeWebEngine> engine;
    CRecordingRoomHost host;
    CRecordingQuillet* quillet = nullptr;
    std::unique_ptr<CPanelRoom> room;
};
