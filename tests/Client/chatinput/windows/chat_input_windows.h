// What the chat input's window tests share: the program folder and skin, a
// settings file of their own, a recording room window and menu answers.
#pragma once

#include "chat_msg_record.h"
#include "chat_tool_bar.h"
#include "cmenu.h"
#include "global_data.h"
#include "input_chat_edit.h"
#include "paths.h"
#include "recording_wnd.h"
#include "skin_manager.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace chatinput_test {

// SetUp gives this id to both CurrentUser and OwnRoomUser, and IsOwnId compares with it, so the
// different ways of asking "is this me" agree.
constexpr DWORD kOwnId = 20000001;
// Each test process has a settings file of its own: CTest runs them side by side.
inline std::string SettingsName() { return "chatinput_test_" + std::to_string(::getpid()) + ".ini"; }

struct Line {
    CString text;
    int kind = 0;
};

struct Sent {
    std::vector<BYTE> record;
    DWORD target = 0, target2 = 0;
    // The first two bytes, low byte first. The record must hold at least these.
    WORD Kind() const { return static_cast<WORD>(record[0] | record[1] << 8); }
    CString Text() const
    {
        // Bytes 2 and 3 give the length of the whole record, including the 100 bytes before the
        // text. A length of 106 therefore means three UTF-16 units; a record shorter than 100
        // bytes must not be asked for its text.
        const int length = record[2] | record[3] << 8;
        return CString(reinterpret_cast<const char16_t*>(record.data() + 100), (length - 100) / 2);
    }
};

// The room window: users by name and role, its lines, the sent records.
class RecordingOwner : public IChatInputOwner {
public:
    struct User {
        CString name;
        DWORD role = 0;
    };
    // Compares whole names and returns 0 when none matches. If two users share a name, the lower
    // id is found, because the map is ordered by id.
    DWORD FindUserIdByName(const CString& name) const override
    {
        for (const auto& [id, user] : users)
            if (user.name == name)
                return id;
        return 0;
    }
    bool IsOwnId(DWORD userId) const override { return userId == kOwnId; }
    void ShowSystemMessage(const CString& text, int kind) override { system.push_back({text, kind}); }
    void AddChatMessage(const ChatMsgRecord& record) override { local.push_back({GetChatMsgText(record), record.kind}); }
    // An unknown user gives false and leaves role untouched.
    bool GetUserRole(DWORD userId, DWORD& role) const override
    {
        const auto found = users.find(userId);
        if (found == users.end())
            return false;
        role = found->second.role;
        return true;
    }
    DWORD RoomSettingsFlags() const override { return roomFlags; }
    bool SendChatRecord(const void* record, int length, DWORD target, DWORD target2) override
    {
        const BYTE* bytes = static_cast<const BYTE*>(record);
        // The bytes are copied, so a test can read the record after the sender's buffer is gone.
        sent.push_back({std::vector<BYTE>(bytes, bytes + length), target, target2});
        return true;
    }
    bool IsPartnerRoomRv() const override { return rv; }
    void ToggleAutoScroll() override { ++scrollToggles; }
    void ClearChat() override { ++clears; }
    void ShowNoticeDialog() override { ++noticeDialogs; }

    std::map<DWORD, User> users;
    DWORD roomFlags = 0xFF;
    bool rv = false;
    std::vector<Line> system, local;
    std::vector<Sent> sent;
    int scrollToggles = 0, clears = 0, noticeDialogs = 0;
};

// The items of the menus shown, with their check marks, and the answer.
struct MenuAnswers {
    struct Shown {
        std::vector<UINT> ids;
        std::vector<CString> texts;
        std::vector<bool> checked;
    };
    std::vector<Shown> shown;
    // Read when a menu opens, so a test may change it between two menus. 0 means the menu was
    // closed without a choice.
    UINT answer = 0;

    MenuAnswers()
    {
        // The runner holds a pointer to this object, so the object must not be copied or moved;
        // the destructor takes the runner out again.
        SetPopupMenuRunner([this](HMENU menu, POINT) {
            Shown items;
            // Goes by position, so separators are recorded as well, with id 0.
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                const UINT id = ::GetMenuItemID(menu, i);
                WCHAR text[128] = {};
                ::GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
                items.ids.push_back(id);
                items.texts.emplace_back(text);
                items.checked.push_back((::GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED) != 0);
            }
            shown.push_back(items);
            return answer;
        });
    }
    ~MenuAnswers() { SetPopupMenuRunner(nullptr); }
};

class ChatInputWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_GlobalData.AppPath = u"" OSTREL_PROGRAM_DIR;
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_GlobalData.SwitchSettingsFile(CString(Utf8ToWide(SettingsName())));
        // Emptied first, as the globals still hold what the test before left in them.
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kOwnId;
        // sizeof counts the closing zero too: three characters and the terminator make 8 bytes.
        std::memcpy(g_GlobalData.CurrentUser.nickName, u"测试员", sizeof(u"测试员"));
        g_GlobalData.OwnRoomUser = {};
        g_GlobalData.OwnRoomUser.userId = kOwnId;
        g_GlobalData.BlockPropMessages = 0;
        *g_GlobalData.GetChatTextFormat() = TextFormat{};
    }
    void TearDown() override
    {
        // Has to come before the override is dropped, because GetAppPath supplies the folder of
        // the file.
        DeleteFilePath(GetAppPath() + u"Config/" + CString(Utf8ToWide(SettingsName())));
        SetAppPathOverride(u"");
    }
    void SetViewerRole(DWORD role) { g_GlobalData.OwnRoomUser.roleWord = role; }

    RecordingOwner owner;
};

} // namespace chatinput_test
