// The program-wide parts of the chat builders' context, read from the
// global data object: the viewer, the settings, the clock, the catalogue
// and the viewer's chat preferences (the lists and switches are
// CChatGlobalLists and CChatGlobalOptions). The room's parts come from the
// room window.
#pragma once

#include "chat_context.h"
#include "chat_preferences.h"

class CProgramChatViewer : public IChatViewer {
public:
    DWORD UserId() const override;
    DWORD RoleWord() const override;
    DWORD ExFlags() const override;
    DWORD HallRoleWord() const override;
    CString Name() const override;
};

class CProgramChatSettings : public IChatSettings {
public:
    CString AppPath() const override;
    CString FacePath(const CString& code) const override;
    const std::vector<CString>& ColorBarItems() const override;
    const std::vector<CString>& WordFilter() const override;
    COLORREF ChatBackColor() const override;
    int PartnerId() const override;
    CString RoomBuyLink() const override;
    CString WinningPageLink() const override;
    CString DownloadAndroidLink() const override;
    CString SignUrl(const CString& url) const override;
};

class CProgramChatClock : public IChatClock {
public:
    ChatTime LocalTime() const override;
    bool LocalTimeAt(long long seconds, ChatTime& time) const override;
};

class CProgramChatPreferences : public IChatPreferences {
public:
    int PrivateChatShown() const override;
    int PublicChatShown() const override;
    int ColourBarsHidden() const override;
    int AutoReplyStatus() const override;
    CString CustomAutoReply() const override;
    const std::vector<CString>& SavedAutoReplies() const override;
    const TextFormat* ChatTextFormat() const override;
    DWORD OwnState() const override;
};

// The current gift catalogue of the global data (none until one is loaded):
// a prop's name, unit and animation picture.
class CProgramChatProps : public IChatProps {
public:
    bool GetProp(DWORD propId, ChatProp& prop) const override;
};
