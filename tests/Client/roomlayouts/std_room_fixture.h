// The standard room window over a recording room library, its chat panes
// recorded: the fixture of the standard room's tests.
#pragma once

#include "pane_lines.h"
#include "room_fixture.h"

#include "std_room_dlg.h"
#include "chat_view_parts.h"

#include <optional>

namespace {

constexpr LONG kAnna = kMemberId, kBob = 30000002;

class StdRoomWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!realWeb)
            engine.emplace();
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewerId;
        std::memcpy(g_GlobalData.CurrentUser.nickName, u"测试员", 6);
        g_GlobalData.OwnRoomUser = Member(kViewerId, u"测试员");
        g_RoomViewer() = {};
        // The bars show their users only over an engine: one that records.
        CRoomAV::SetModuleFolder(u"" OSTREL_RECORDING_SORVANE_DIR);
        CRoomConnection::SetQuilletFactory({[this] { return quillet = new CRecordingQuillet; },
                                            [this](CQuillet* q) {
                                                delete q;
                                                quillet = nullptr;
                                            }});
    }
    void TearDown() override
    {
        room.reset();
        CRoomConnection::SetQuilletFactory({});
        CRoomAV::SetModuleFolder(u"");
        SetAppPathOverride(u"");
    }
    void Open()
    {
        room = std::make_unique<CStdRoomDlg>();
        room->SetRoomKind(1);
        ASSERT_TRUE(room->CreateRoomWindow());
        // A hidden window hears of its new size only when shown.
        room->ShowWindow(SW_SHOW);
        room->MoveWindow(0, 0, 1200, 800);
        uitest::Pump();
        ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, 0x0100007F, 0, 0, u"", 0), 1);
        room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
    }
    void Notice(WPARAM type, const void* payload, LONG length)
    {
        RoomNotice* n = room->GetConnection().QueueNotice(static_cast<LONG>(type), payload, length);
        ASSERT_NE(n, nullptr);
        room->SendMessage(WM_ROOM_NOTIFY, type, reinterpret_cast<LPARAM>(n));
    }
    void MicChange(LONG actor, LONG op, LONG seat, LONG target)
    {
        const MicRequestRecord change{actor, op, seat, target};
        Notice(12, &change, sizeof change);
    }
    void AddMember(RoomUserRecord record, LONG seat = 0)
    {
        record.seatValue = seat;
        int isNew = 0;
        room->GetConnection().MergeUser(&record, &isNew, 0, 0);
        room->SendMessage(WM_ROOM_USER_UPDATED, 1, record.userId);
    }
    // The lines the chat view's panes show, without their markup, the public
    // pane's first.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (CHtmlDisplayWnd* pane : {&PublicPaneOf(*room->GetChatView()), &PrivatePaneOf(*room->GetChatView())})
            for (const std::u16string& line : panetest::ShownLines(*pane))
                lines.push_back(panetest::WordsOf(line));
        return lines;
    }
    // What a pane shows as the room wrote it, markup and all.
    std::u16string Html(CHtmlDisplayWnd& pane) { return panetest::ShownHtml(pane); }
    std::u16string PublicHtml() { return Html(PublicPaneOf(*room->GetChatView())); }
    std::u16string PrivateHtml() { return Html(PrivatePaneOf(*room->GetChatView())); }
    size_t LinesWith(const std::string& text)
    {
        const std::vector<std::string> lines = Lines();
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    static std::string Placed(CWnd* child)
    {
        CRect r;
        child->GetWindowRect(&r);
        child->GetParent()->ScreenToClient(&r);
        return Rect(r);
    }
    static std::string Rect(const RECT& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }

    bool realWeb = false; // the chat's panes in the web engine, else recorded
    std::optional<FakeWebEngine> engine;
    std::unique_ptr<CStdRoomDlg> room;
    CRecordingQuillet* quillet = nullptr;
};

} // namespace
