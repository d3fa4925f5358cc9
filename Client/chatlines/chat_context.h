// What a chat-line builder reads of the room and of the program: small
// interfaces the room window and the global data implement (fakes in tests).
#pragma once

#include "chat_lists.h"
#include "cstring.h"
#include "wintypes.h"

#include <vector>

struct ChatUser {
    CString name;
    DWORD role = 0;   // role word
    DWORD badge = 0;  // second event word
};

// The room's user table.
class IChatUsers {
public:
    virtual ~IChatUsers() = default;
    virtual bool GetUser(DWORD userId, ChatUser& user) const = 0;
};

// The user of this client.
class IChatViewer {
public:
    virtual ~IChatViewer() = default;
    virtual DWORD UserId() const = 0;
    virtual DWORD RoleWord() const = 0;
    virtual DWORD ExFlags() const = 0;
    // The role word of the hall's account record.
    virtual DWORD HallRoleWord() const = 0;
    virtual CString Name() const = 0;
};

// The room window, when there is one.
class IChatRoom {
public:
    virtual ~IChatRoom() = default;
    virtual DWORD RoomId() const = 0;
    virtual DWORD ManagerId() const = 0;
    virtual int RoomKind() const = 0;
    virtual DWORD HostId() const = 0;
};

struct ChatProp {
    CString name;
    CString picture;  // relative to the program folder
    CString unit;
};

// The gift catalogue.
class IChatProps {
public:
    virtual ~IChatProps() = default;
    virtual bool GetProp(DWORD propId, ChatProp& prop) const = 0;
};

struct ChatEvent {
    bool haveLogo = false;
    CString logoUrl;  // relative to the program folder
    CString name;
    bool havePicture = false;
    CString pictureUrl;  // relative to the program folder
};

// An entry of the second event list.
struct ChatEventInfo {
    CString name;
    CString roomPicture;  // an address; its file name is looked for under Event
};

// The main window's event lists.
class IChatEvents {
public:
    virtual ~IChatEvents() = default;
    virtual bool FindEvent(int index, ChatEvent& event) const = 0;
    virtual bool FindEventInfo(int index, ChatEventInfo& event) const = 0;
};

// Program data and settings the lines read.
class IChatSettings {
public:
    virtual ~IChatSettings() = default;
    virtual CString AppPath() const = 0;
    // Picture of an emoticon code, relative to the program folder; empty when none.
    virtual CString FacePath(const CString& code) const = 0;
    virtual const std::vector<CString>& ColorBarItems() const = 0;
    virtual const std::vector<CString>& WordFilter() const = 0;
    virtual COLORREF ChatBackColor() const = 0;
    virtual int PartnerId() const = 0;
    virtual CString RoomBuyLink() const = 0;
    virtual CString WinningPageLink() const = 0;
    virtual CString DownloadAndroidLink() const = 0;
    virtual CString SignUrl(const CString& url) const = 0;
};

struct ChatTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int month = 0;
    int day = 0;
};

class IChatClock {
public:
    virtual ~IChatClock() = default;
    virtual ChatTime LocalTime() const = 0;
    // A time of the servers (seconds since 1970, UTC) in local time; false
    // when it cannot be converted.
    virtual bool LocalTimeAt(long long seconds, ChatTime& time) const = 0;
};

// The timed-notice timer (1111, 720 s) of the view or the chat bar.
class IChatTimer {
public:
    virtual ~IChatTimer() = default;
    virtual void StartTimedNotice() = 0;
    virtual void KillTimedNotice() = 0;
};

// Everything together; room and events are null when there is no room or
// main window.
struct ChatContext {
    const IChatUsers* users = nullptr;
    const IChatViewer* viewer = nullptr;
    const IChatRoom* room = nullptr;
    const IChatProps* props = nullptr;
    const IChatEvents* events = nullptr;
    const IChatSettings* settings = nullptr;
    const IChatClock* clock = nullptr;
    IChatTimer* timer = nullptr;
    const IChatLists* lists = nullptr;
    const IChatLineOptions* options = nullptr;
    IChatSound* sound = nullptr;
};
