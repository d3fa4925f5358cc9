// A room, a viewer and program data for chat-line tests.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"
#include "fake_chat_lists.h"

#include <map>

class FakeChatUsers : public IChatUsers {
public:
    // Copies the entry out, so the caller may change its user freely. For an unknown id the
    // argument stays as it was, and callers must look at the result first.
    bool GetUser(DWORD userId, ChatUser& user) const override
    {
        auto it = users.find(userId);
        if (it == users.end())
            return false;
        user = it->second;
        return true;
    }
    std::map<DWORD, ChatUser> users;
};

// The getters read the public fields at the moment of the call, so a test can change the viewer
// between two lines.
class FakeChatViewer : public IChatViewer {
public:
    DWORD UserId() const override { return id; }
    DWORD RoleWord() const override { return role; }
    DWORD ExFlags() const override { return exFlags; }
    DWORD HallRoleWord() const override { return hallRole; }
    CString Name() const override { return name; }
    DWORD id = 100;
    DWORD role = 0;
    DWORD exFlags = 0;
    DWORD hallRole = 0;
    CString name = u"我自己";
};

class FakeChatRoom : public IChatRoom {
public:
    DWORD RoomId() const override { return roomId; }
    DWORD ManagerId() const override { return managerId; }
    int RoomKind() const override { return kind; }
    DWORD HostId() const override { return hostId; }
    DWORD roomId = 8001;
    DWORD managerId = 55;
    int kind = 1;
    DWORD hostId = 0;
};

class FakeChatProps : public IChatProps {
public:
    bool GetProp(DWORD propId, ChatProp& prop) const override
    {
        auto it = props.find(propId);
        if (it == props.end())
            return false;
        prop = it->second;
        return true;
    }
    std::map<DWORD, ChatProp> props;
};

// Two separate maps: the same index may stand in both with different meaning, as 2 does in the
// event badge test.
class FakeChatEvents : public IChatEvents {
public:
    bool FindEvent(int index, ChatEvent& event) const override
    {
        auto it = events.find(index);
        if (it == events.end())
            return false;
        event = it->second;
        return true;
    }
    bool FindEventInfo(int index, ChatEventInfo& event) const override
    {
        auto it = infos.find(index);
        if (it == infos.end())
            return false;
        event = it->second;
        return true;
    }
    std::map<int, ChatEvent> events;
    std::map<int, ChatEventInfo> infos;
};

class FakeChatSettings : public IChatSettings {
public:
    // Ends with a slash because picture paths are appended directly, as in /app/Event\fest.gif.
    CString AppPath() const override { return u"/app/"; }
    // An unknown code gives an empty path, which is the only sign of failure.
    CString FacePath(const CString& code) const override
    {
        auto it = faces.find(code);
        return it == faces.end() ? CString() : it->second;
    }
    const std::vector<CString>& ColorBarItems() const override { return colorBars; }
    const std::vector<CString>& WordFilter() const override { return words; }
    COLORREF ChatBackColor() const override { return background; }
    int PartnerId() const override { return 3; }
    CString RoomBuyLink() const override { return u"http://buy/pay"; }
    CString WinningPageLink() const override { return u"http://win/page"; }
    CString DownloadAndroidLink() const override { return u"http://m/apk"; }
    // Appends with & when the address already has a question mark: a?b becomes a?b&sig=1, while a
    // becomes a?sig=1.
    CString SignUrl(const CString& url) const override { return url + (url.Find(u'?') >= 0 ? u"&sig=1" : u"?sig=1"); }

    std::map<CString, CString> faces = {{u"0A01", u"Face\\a01.gif"}, {u"1B12", u"Face\\b12.gif"}};
    std::vector<CString> colorBars;
    std::vector<CString> words;
    // COLORREF keeps blue in the high byte and red in the low one, so this is F0F8FF in HTML
    // order.
    COLORREF background = 0x00FFF8F0;
};

class FakeChatClock : public IChatClock {
public:
    ChatTime LocalTime() const override { return time; }
    // Seconds of the day, UTC taken as local; month and day fixed.
    bool LocalTimeAt(long long seconds, ChatTime& at) const override
    {
        if (seconds < 0)
            return false;
        at = {static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
              static_cast<int>(seconds % 60), 3, 7};
        return true;
    }
    // In the order hour, minute, second, month, day.
    ChatTime time = {9, 5, 3, 11, 28};
};

// The counters show how often each call came, even a kill with nothing running; running holds the
// effect of the last call.
class FakeChatTimer : public IChatTimer {
public:
    void StartTimedNotice() override { ++starts; running = true; }
    void KillTimedNotice() override { ++kills; running = false; }
    int starts = 0;
    int kills = 0;
    bool running = false;
};

// Everything wired together; clear room or events to take them away.
struct FakeChat {
    // The context holds plain pointers to the members below, so it is valid only as long as this
    // object lives.
    FakeChat()
    {
        context.users = &users;
        context.viewer = &viewer;
        context.room = &room;
        context.props = &props;
        context.events = &events;
        context.settings = &settings;
        context.clock = &clock;
        context.timer = &timer;
        context.lists = &lists;
        context.options = &options;
        context.sound = &sound;
    }
    // A copied context would still point into the first object, so copying is ruled out; this also
    // leaves no implicit move.
    FakeChat(const FakeChat&) = delete;

    FakeChatUsers users;
    FakeChatViewer viewer;
    FakeChatRoom room;
    FakeChatProps props;
    FakeChatEvents events;
    FakeChatSettings settings;
    FakeChatClock clock;
    FakeChatTimer timer;
    FakeChatLists lists;
    FakeChatOptions options;
    FakeChatSound sound;
    ChatContext context;
    // Not reachable through the context: a test passes it to the builder separately.
    ChatLineState state;
};
