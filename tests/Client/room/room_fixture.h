// A room window over a room library that records what it is asked and
// sends nothing, and a layout that records the order of its timers and
// teardown steps.
#pragma once

#include "chat_view.h"
#include "fake_timers.h"
#include "fake_web_view.h"
#include "global_data.h"
#include "paths.h"
#include "quillet.h"
#include "recording_wnd.h"
#include "room_messages.h"
#include "textconv.h"
#include "room_timers.h"
#include "room_viewer_state.h"
#include "std_room_dlg.h"
#include "user_menu_model.h"
#include "skin_manager.h"
#include "stand_in_flash_player.h"
#include "ui_testing.h"
#include "wnd_user_bar.h"
#include "chat_view_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// A sent record with its addressing. The bytes are copied, so tests can read them after the
// sender's buffer is gone.
struct SentChat {
    std::vector<BYTE> record;
    LONG roomId, target;
};

// Takes the place of the room library: calls are written into lists and answered with success
// unless a test sets otherwise. The factory in the fixture creates it, and the matching release
// function deletes it; tests only borrow the pointer.
class CRecordingQuillet : public CQuillet {
public:
    LONG CreateSession() override { return 0; }
    void DestroySession() override { steps.push_back("destroy session"); }
    // Answers enterResult, so a test can have the entry refused. The login record is not kept,
    // only address, room and port.
    LONG EnterRoom(DWORD address, LONG roomId, LONG port, LONG, const RoomLoginRecord*) override
    {
        entries.push_back({address, roomId, port});
        return enterResult;
    }
    LONG LeaveRoom(LONG roomId, LONG) override
    {
        steps.push_back("leave " + std::to_string(roomId));
        return 1;
    }
    // The record is written down even when it is too long. 512 bytes are answered with 1 and 513
    // with 0, so a test can look at what was tried after a refusal.
    LONG SendChat(const void* record, LONG length, LONG roomId, LONG target, LONG) override
    {
        const BYTE* bytes = static_cast<const BYTE*>(record);
        chats.push_back({std::vector<BYTE>(bytes, bytes + length), roomId, target});
        return length <= 512 ? 1 : 0;
    }
    // The size is fixed by the kind of command, 140 bytes here and 148 for an unmute. That many
    // bytes are read from the record, so it must be at least that large.
    LONG KickUser(const RoomUserCommand* record) override { return Keep("kick", record, 140); }
    LONG MuteUser(const RoomUserCommand* record) override { return Keep("mute", record, 140); }
    LONG UnmuteUser(const RoomUnmuteCommand* record) override { return Keep("unmute", record, 148); }
    // The text is taken by its length and not up to a zero, so enciphered bytes are kept whole and
    // an empty password gives "password " followed directly by the space and the room.
    LONG SetRoomPassword(const char* text, LONG length, LONG roomId) override
    {
        requests.push_back("password " + std::string(text, static_cast<size_t>(length)) + " " + std::to_string(roomId));
        return 1;
    }
    // The address is written as a decimal number: 0x0200007F appears as 33554559.
    void ChangeServer(LONG roomId, DWORD address, LONG port) override
    {
        requests.push_back("change server " + std::to_string(roomId) + " " + std::to_string(address) + " " +
                           std::to_string(port));
    }
    LONG RequestPropCatalogue(LONG) override
    {
        requests.push_back("catalogue");
        return 1;
    }
    LONG SetManager(LONG, LONG value, LONG b) override
    {
        requests.push_back("manager " + std::to_string(value) + " " + std::to_string(b));
        return 1;
    }
    LONG QueryUserIp(LONG value, LONG) override
    {
        requests.push_back("ip " + std::to_string(value));
        return 1;
    }
    // The length counts bytes although the record is a WCHAR pointer, hence the cast before the
    // copy. The horn kind takes the place of the target in SentChat.
    LONG SendHorn(const WCHAR* record, LONG length, LONG roomId, LONG kind, LONG) override
    {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(record);
        horns.push_back({std::vector<BYTE>(bytes, bytes + length), roomId, kind});
        return 1;
    }
    LONG RoomRequest27(LONG roomId, const char* json, LONG length) override
    {
        requests.push_back("package horn " + std::to_string(roomId) + " " + std::string(json, static_cast<size_t>(length)));
        return 1;
    }
    LONG SendPaperCrane(LONG roomId, const void* json, LONG length, LONG receiver) override
    {
        requests.push_back("paper crane " + std::to_string(roomId) + " " + std::to_string(receiver) + " " +
                           std::string(static_cast<const char*>(json), static_cast<size_t>(length)));
        return 1;
    }
    // Kept before the answer is given, so data turned down by refuseData is still found in the
    // list.
    LONG SendData(const void* bytes, LONG length, LONG, LONG kind, LONG) override
    {
        data.emplace_back(kind, std::string(static_cast<const char*>(bytes), static_cast<size_t>(length)));
        return refuseData ? 0 : 1;
    }
    LONG UpdateUserInfo(const void*) override
    {
        steps.push_back("update user info");
        return 1;
    }
    // Copies the first four LONGs of the record; whatever follows them is not kept. Tests name the
    // values by index, so their order here must stay that of the record.
    LONG MicRequest(LONG roomId, const void* record) override
    {
        LONG values[4];
        std::memcpy(values, record, sizeof values);
        micRequests.push_back({values[0], values[1], values[2], values[3]});
        return 1;
    }

    struct Entry {
        DWORD address;
        LONG roomId, port;
    };
    // Adds one entry to requests and one to commands. Other calls write to requests alone, so the
    // two lists cannot be matched by index; use back() right after the command or count the
    // commands.
    LONG Keep(const char* what, const void* record, size_t size)
    {
        requests.push_back(what);
        const BYTE* bytes = static_cast<const BYTE*>(record);
        commands.emplace_back(bytes, bytes + size);
        return 1;
    }

    LONG enterResult = 1;
    std::vector<std::string> requests;
    std::vector<std::vector<BYTE>> commands; // kicks, mutes and unmutes as sent
    std::vector<Entry> entries;
    // Teardown steps in order. The fixture copies them when the library is released, because this
    // object is deleted right after.
    std::vector<std::string> steps;
    std::vector<SentChat> chats;
    std::vector<SentChat> horns; // target: the horn kind
    std::vector<std::pair<LONG, std::string>> data; // room data: kind, bytes
    bool refuseData = false; // the server turns room data down
    std::vector<std::vector<LONG>> micRequests;
};

// The standard room with its calls written down. Some overrides then carry out the real work and
// others only record, so an effect missing in a test may be one that is stopped here.
class CRecordingRoom : public CStdRoomDlg {
public:
    // The engine's release is written down as the layout's bars let go of
    // it, after the IP lookups if they were still open then.
    CRecordingRoom()
    {
        // The layout is taken from the engine, changed and set again. The old releaseBars is
        // copied into the lambda before it is replaced and is called last, so the real release
        // still happens after its step is written.
        AVEngineLayout layout = m_av.Layout();
        layout.releaseBars = [this, bars = layout.releaseBars] {
            // Adds a step only when the order is wrong. A test that compares the whole list of
            // steps then fails if the lookups outlive the engine.
            if (m_lookups.IsOpen())
                Record("IP lookups still open");
            Record("release AV engine");
            bars();
        };
        m_av.SetLayout(std::move(layout));
    }

    // Where the teardown steps go; the test owns the list. While it is null, nothing is recorded,
    // which is also the case during construction.
    std::vector<std::string>* steps = nullptr;
    // The users GetMicUserId reports while realAV is false. Seats count from 1 to 3, so index 0 is
    // not used.
    LONG micSeatUser[4] = {};
    using CStdRoomDlg::IsRoomTimerRunning;

    void AddCarShow(int lifetimeMs) { m_shows.AddCarShow(lifetimeMs); }
    // The AV server failure count's reset timer, as a server list starts it.
    void StartAVFailureTimer() { StartRoomTimer(room_timers::kAVFailures, room_timers::kAVFailuresMs); }

    // Written down before the real reset, so the steps that the reset causes come after it in the
    // list.
    void ResetRoom(int full) override
    {
        Record("reset " + std::to_string(full));
        CStdRoomDlg::ResetRoom(full);
    }

    // Operations written down as they are called; those with steps of
    // their own are then carried out.
    std::vector<std::string> ops;
    void Op(const std::string& op) { ops.push_back(op); }
    static std::string N(LONGLONG v) { return std::to_string(v); }
    // This and the other one-line overrides here end at the record: the base is not called, so no
    // dialog or other effect follows.
    void AddManagerPresent(LONGLONG value) override { Op("manager present " + N(value)); }
    void OnMicConsentItem(LONG userId) override { Op("consent item " + N(userId)); }
    // Set: the host mic events and seats are also carried out.
    bool realAV = false;
    // Chat targets chosen and private chats started, in order.
    std::vector<std::string> chatChoices;
    // The choice is recorded and then really made, so the chat bar shows the target as well.
    void SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag) override
    {
        chatChoices.push_back("target " + WideToUtf8(name.str()) + " " + N(userId));
        CStdRoomDlg::SelectChatTarget(name, userId, giftFlag, listFlag);
    }
    // The event is written down in both modes, but it reaches the real mic handling only with
    // realAV set.
    void OnHostMicEvent(const MicRequestRecord& r, int flag) override
    {
        Op("host mic " + N(r.operation) + " " + N(flag));
        if (realAV)
            CStdRoomDlg::OnHostMicEvent(r, flag);
    }
    void AskMicConsent(LONG requesterId) override { Op("ask consent " + N(requesterId)); }
    void OnRoomItem28(const BYTE*) override { Op("item 28"); }
    void OnGrabStarState(LONG a, LONG b) override { Op("grab state " + N(a) + " " + N(b)); }
    void ShowGrabStar(LONG a, LONG b) override { Op("grab star " + N(a) + " " + N(b)); }
    void OnStarPropListChanged() override { Op("star props changed"); }
    void OnPackageSendResult(const PackageResult&) override { Op("package sent"); }
    void OnPackageGift(const PackageResult&, int own) override { Op("package gift " + N(own)); }
    void SetSpecialPackageLeft(LONG count) override { Op("special left " + N(count)); }
    void OnSpecialPackageUsed(int flag) override { Op("special used " + N(flag)); }
    void OnUserRankChanged(const RoomUserRecord& r, int kind) override
    {
        Op("rank " + N(r.userId) + " " + N(kind));
        CStdRoomDlg::OnUserRankChanged(r, kind);
    }
    void SetCountdown(LONG remaining) override { Op("countdown " + N(remaining)); }
    void OnFansMicLeft(WPARAM seat, LPARAM) override { Op("fans mic left " + N(static_cast<LONGLONG>(seat))); }
    // With realAV the real seats are asked. Otherwise the test's own table answers, and a seat
    // outside 1 to 3 gives 0 instead of reading past the table.
    LONG GetMicUserId(int seat) const override
    {
        if (realAV)
            return CStdRoomDlg::GetMicUserId(seat);
        return seat >= 1 && seat <= 3 ? micSeatUser[seat] : 0;
    }
    struct ChatArea {
        CRect area;
        int drag;
    };

    std::vector<ChatArea> chatAreas;

    // The room's lines as the standard room writes them, those the tests
    // watch written down first (a few only written down).
    class CRecordingLines : public CStdRoomLines {
    public:
        // The room is kept a second time under its recording type, since the lines need its ops,
        // chatChoices and chatAreas.
        explicit CRecordingLines(CRecordingRoom& room) : CStdRoomLines(room), m_rec(room) {}
        void StartPrivateChat(int flag) override
        {
            m_rec.chatChoices.push_back("private " + N(flag));
            CStdRoomLines::StartPrivateChat(flag);
        }
        void AddHornMessage(const BYTE*, size_t) override { m_rec.Op("horn message"); }
        void ShowGiftBroadcast(const BYTE* gift, size_t size, int flag) override
        {
            m_rec.Op("gift broadcast " + N(flag));
            CStdRoomLines::ShowGiftBroadcast(gift, size, flag);
        }
        void ShowTempNotice(const PackageResult& r, const CString& sender) override
        {
            m_rec.Op("temp notice " + WideToUtf8(sender.str()));
            CStdRoomLines::ShowTempNotice(r, sender);
        }
        // Only the last number, the total, is written down; tests cannot tell from it who won or
        // what.
        void AddLuckyWinLine(const CString&, LONG, LONG, LONG, LONG total) override { m_rec.Op("lucky " + N(total)); }
        void AddHornBarRecord(const BYTE*, int kind) override { m_rec.Op("horn bar " + N(kind)); }
        // The text is read as UTF-16 from byte 100 of the record up to a zero. A test's record
        // must therefore reach past byte 100 and hold a terminator there.
        void AddOwnHorn(const BYTE* record, size_t size, LONG value) override
        {
            m_rec.Op("own horn " + N(static_cast<LONGLONG>(size)) + " " + N(value) + " " +
                     WideToUtf8(std::u16string(reinterpret_cast<const char16_t*>(record + 100))));
        }
        // The lucky-gift tips of others and the viewer's rewards.
        void AddRelayTip(const CString& text) override { m_rec.Op("tip " + WideToUtf8(text.str())); }
        void AddPlainTip(const CString& text) override { m_rec.Op("activity " + WideToUtf8(text.str())); }
        void OpenRoomGame(const BYTE*) override { m_rec.Op("room game"); }
        // The area asked for is kept, and the real layout then gives the result, so the window is
        // still laid out as usual.
        int LayoutChatArea(const CRect& area, int drag, int flag) override
        {
            m_rec.chatAreas.push_back({area, drag});
            return CStdRoomLines::LayoutChatArea(area, drag, flag);
        }

    private:
        CRecordingRoom& m_rec;
    };
    // Built after the base class and destroyed before it. While the base's constructor or
    // destructor runs, Lines() still means the base's own version, so lines written then are not
    // recorded.
    CRecordingLines recordingLines{*this};
    CRoomLines& Lines() override { return recordingLines; }

protected:
    // Only a timer that is running gives a step, and this must be asked before the base stops it.
    // Stopping an idle timer stays out of the recorded order.
    void StopRoomTimer(UINT_PTR id) override
    {
        if (IsRoomTimerRunning(id))
            Record("stop timer " + std::to_string(id));
        CStdRoomDlg::StopRoomTimer(id);
    }

private:
    void Record(const std::string& step)
    {
        if (steps)
            steps->push_back(step);
    }
};

// Tests spell these numbers out in expected texts such as "move to" and kick lines, so changing
// one here means changing those strings too.
constexpr LONG kViewerId = 20000001, kMemberId = 30000001;
constexpr LONG kRoomId = 10001;

// A gift record's head for a gift line or notice: sender, receiver, prop,
// count, room, time, show kind (46) and broadcast server (45).
inline std::vector<BYTE> GiftHead(LONG sender, LONG receiver, BYTE showKind = 0, BYTE server = 0, LONG time = 1700000000)
{
    // All 68 bytes start as zero, so a field not set below reads as 0.
    std::vector<BYTE> g(68, 0);
    // Writes four bytes at a byte offset, through memcpy because the vector's bytes have no LONG
    // alignment to rely on. There is no bounds check: the offset may be 64 at most.
    const auto put32 = [&](size_t at, LONG v) { std::memcpy(g.data() + at, &v, 4); };
    put32(4, sender);
    put32(8, receiver);
    put32(12, 2001);
    put32(24, 9);
    put32(40, kRoomId);
    put32(48, time);
    g[45] = server;
    g[46] = showKind;
    return g;
}

// A site's gift line as the server relays it: a room text of kind 13 whose
// text area holds 260, a word and the gift record.
inline ChatMsgRecord GiftLineRecord(const std::vector<BYTE>& gift)
{
    ChatMsgRecord record = MakeChatMsgRecord(13, 0, CString());
    // The whole text area is emptied first, so the bytes between the word and the gift, and those
    // after the gift, are zero.
    std::memset(record.text, 0, sizeof record.text);
    BYTE* text = reinterpret_cast<BYTE*>(record.text);
    const WORD kind = 260;
    std::memcpy(text, &kind, 2);
    // The gift starts at byte 4, after the word 260 and two zero bytes. A head of 68 bytes fills
    // bytes 4 to 71; a longer gift is cut at the end of the text area.
    std::memcpy(text + 4, gift.data(), std::min(gift.size(), sizeof record.text - 4));
    return record;
}

inline RoomUserRecord Member(LONG id, const char16_t* name, DWORD role = 0)
{
    RoomUserRecord r;
    // Besides clearing the other fields this ends the name: the copy below brings no terminator,
    // for "小明" just 4 bytes. The name must be shorter than the field, as its length is not
    // checked.
    std::memset(&r, 0, sizeof r);
    r.userId = id;
    std::memcpy(r.name, name, std::char_traits<char16_t>::length(name) * 2);
    r.roleWord = role;
    return r;
}

class RoomWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The empty u"" in front joins with the macro's text, which makes the whole path one
        // UTF-16 literal.
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        // Global data outlives a test, so the viewer, the recent rooms and the viewer state start
        // afresh each time. Globals not named here keep what the last test left in them.
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewerId;
        // Six bytes are the three characters of the name; the zero after them comes from the reset
        // above.
        std::memcpy(g_GlobalData.CurrentUser.nickName, u"测试员", 6);
        g_GlobalData.OwnRoomUser = Member(kViewerId, u"测试员");
        g_GlobalData.RecentRooms.clear();
        g_RoomViewer() = {};
        CRoomAV::SetModuleFolder(u"/nonexistent-av-module/"); // no engine unless a test loads one
        // The room's shows play into a stand-in unless a test brings its own.
        web::SetFlashPlayerFactory([this](HWND, const web::FlashPlayerOptions&, web::FlashPlayerSink*) {
            // The players share the fixture's log, so it can still be read after a player is gone.
            return std::make_unique<StandInPlayer>(&flashLog);
        });
        // A pair of functions, one to create the library and one to release it. Creating also
        // fills the fixture's quillet pointer, which is how tests reach the recorder of the room
        // they opened.
        CRoomConnection::SetQuilletFactory({[this] { return quillet = new CRecordingQuillet; },
                                            [this](CQuillet* q) {
                                                if (quillet)
                                                    quillet->steps.push_back("release library");
                                                // The steps are copied out before the delete, so a
                                                // test can check the order of a teardown when the
                                                // recorder no longer exists. The pointer is then set
                                                // to null.
                                                steps = quillet ? quillet->steps : steps;
                                                delete q;
                                                quillet = nullptr;
                                            }});
    }
    void TearDown() override
    {
        // The room goes first. Closing it still releases the library through the factory's
        // functions, which are removed only afterwards.
        room.reset();
        web::SetFlashPlayerFactory(nullptr);
        CRoomConnection::SetQuilletFactory({});
        CRoomAV::SetModuleFolder(u"");
        SetAppPathOverride(u"");
    }

    CRecordingRoom& Open()
    {
        // Replaces any earlier room: the new one is built first, then the old one is destroyed.
        room = std::make_unique<CRecordingRoom>();
        EXPECT_TRUE(room->CreateRoomWindow());
        return *room;
    }
    // Entered: the request went out and the server said yes.
    void Enter(DWORD address = 0x0100007F)
    {
        ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, address, 0, 0, u"", 0), 1);
        room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
    }
    // Queues a notice as the connection would and hands it to the window.
    void Notice(WPARAM type, const void* payload, LONG length, LONG extra = 0)
    {
        // The notice comes from the connection's own queue, and extra is filled in before the
        // window sees it. The window gets the pointer in lParam, as it would from the connection.
        RoomNotice* n = room->GetConnection().QueueNotice(static_cast<LONG>(type), payload, length);
        ASSERT_NE(n, nullptr);
        n->extra = extra;
        room->SendMessage(WM_ROOM_NOTIFY, type, reinterpret_cast<LPARAM>(n));
    }
    // The lines written into the chat view's two panes (public first), their
    // markup taken out.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        // All public rows come before the private ones. Rows().back() is therefore the newest
        // public line only as long as the private pane has none.
        for (CHtmlDisplayWnd* pane : {&PublicPaneOf(*room->GetChatView()), &PrivatePaneOf(*room->GetChatView())}) {
            auto* view = static_cast<FakeWebView*>(pane->GetView());
            if (!view)
                continue;
            // A fake page does not finish loading by itself. It is finished here and the loop is
            // pumped, so lines still on their way are in the batches before they are read.
            if (!view->loaded)
                view->FinishLoad();
            uitest::Pump();
            for (const auto& batch : view->batches)
                for (const web::PaneStep& step : batch)
                    if (step.kind == web::PaneStep::Kind::Append || step.kind == web::PaneStep::Kind::Write)
                        if (std::string text = TextOf(step.text); !text.empty() && text.find("function") == std::string::npos)
                            rows.push_back(text);
        }
        return rows;
    }
    // One row holding every text.
    size_t RowsShowing(std::initializer_list<std::string> texts) const
    {
        size_t count = 0;
        // Each row counts once if it holds all the texts, in any order. With no texts given every
        // row counts.
        for (const std::string& row : Rows())
            count += std::all_of(texts.begin(), texts.end(),
                                 [&](const std::string& t) { return row.find(t) != std::string::npos; });
        return count;
    }
    bool ChatShows(const std::string& text) const
    {
        for (const std::string& row : Rows())
            if (row.find(text) != std::string::npos)
                return true;
        return false;
    }
    static std::string TextOf(const std::u16string& html)
    {
        // Leaves out everything from "<" to the next ">": "<b>Hi</b>" gives "Hi". Entities such as
        // "&lt;" stay as written, and a ">" outside a tag is dropped too.
        std::u16string text;
        bool inTag = false;
        for (char16_t c : html) {
            if (c == u'<')
                inTag = true;
            else if (c == u'>')
                inTag = false;
            else if (!inTag)
                text += c;
        }
        return WideToUtf8(text);
    }
    // Merges the record into the connection's user list and then tells the window, which is the
    // order the window needs to find the user. An id already in the list is merged again, as
    // BeOwner does for the viewer.
    void AddMember(const RoomUserRecord& record)
    {
        int isNew = 0;
        room->GetConnection().MergeUser(&record, &isNew, 0, 0);
        room->SendMessage(WM_ROOM_USER_UPDATED, 1, record.userId);
    }

    // The engine and the flash log are declared before the room, so they are destroyed after it
    // even if TearDown did not run.
    FakeWebEngine engine;
    StandInPlayer::Log flashLog;
    std::unique_ptr<CRecordingRoom> room;
    // Borrowed, not owned. It is null before a library is created and again once it is released,
    // so teardown steps are read from steps below.
    CRecordingQuillet* quillet = nullptr;
    std::vector<std::string> steps;
};
