// The horn dialogs' test set-up: the build's program folder and skin, a
// viewer, and a room window that records what the dialogs hand it.
#pragma once

#include "global_data.h"
#include "horn_dialog_room.h"
#include "horn_pickers.h"
#include "language_table.h"
#include "message_box.h"
#include "paths.h"
#include "recording_wnd.h"
#include "skin_manager.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

// One SendHorn call; tests compare the record byte for byte, so it holds the header as well as the
// text.
struct SentHorn {
    std::string record; // the bytes as handed over
    int kind = 0;
};

// One SendChat call with both targets. It is kept whatever answer the room then gives the dialog.
struct SentChatRecord {
    std::string record;
    LONG target = 0, target2 = 0;
};

// Stands in for the room window: questions are answered from the public fields, which a test sets
// beforehand, and each request is appended to a list. The lists are not emptied between dialogs,
// so a test that loops over cases clears those it counts.
class RecordingHornRoom : public IHornDialogRoom {
public:
    CWnd* RoomWindow() override { return &window; }
    LONG RoomId() const override { return roomId; }
    // Plain system text is filed under kind 11 in the same list as ShowSystemMessage, so one list
    // keeps the order of both. A test sees which way a line came only if the other call used a
    // different kind, such as -1.
    void ShowSystemText(const CString& text) override { system.push_back({text.str(), 11}); }
    void ShowSystemMessage(const CString& text, int kind) override { system.push_back({text.str(), kind}); }
    bool FindRoomUser(LONG userId, CString& name) const override
    {
        const auto found = users.find(userId);
        // An unknown user leaves name as the caller passed it.
        if (found == users.end())
            return false;
        name = found->second;
        return true;
    }
    void SendHorn(const BYTE* record, LONG length, int kind) override
    {
        // Copied by length, because a record has zero bytes in its header and a copy as a C string
        // would stop at the first one.
        horns.push_back({std::string(reinterpret_cast<const char*>(record), static_cast<size_t>(length)), kind});
    }
    bool SendChat(const BYTE* record, LONG length, LONG target, LONG target2) override
    {
        chats.push_back({std::string(reinterpret_cast<const char*>(record), static_cast<size_t>(length)), target, target2});
        return acceptChat;
    }
    // The interface passes no length here: the caller must hand over at least 540 readable bytes,
    // and exactly 540 are kept.
    void AddRoomChat(const BYTE* record540) override { echoes.emplace_back(reinterpret_cast<const char*>(record540), 540); }
    bool SendPackageHornRequest(LONG room, const std::string& json) override
    {
        packageHorns.emplace_back(room, json);
        return true;
    }
    bool SendPackageFlyScreenRequest(LONG room, const std::string& json) override
    {
        packageFlyScreens.emplace_back(room, json);
        return true;
    }
    void SendRoomData(const void* data, LONG length, LONG type) override
    {
        roomData.emplace_back(std::string(static_cast<const char*>(data), static_cast<size_t>(length)), type);
    }
    int AskUser(const CString& text, UINT flags) override
    {
        boxes.push_back(text.str());
        // Only a yes/no question looks at answerYes; a plain box is always answered with OK.
        // Either way the text is recorded and nothing blocks.
        return (flags & MB_YESNO) ? (answerYes ? IDYES : IDNO) : IDOK;
    }

    // Parent of the dialogs under test, so it must outlive them.
    uitest::RecordingWnd window;
    LONG roomId = 10001;
    std::map<LONG, CString> users;
    bool acceptChat = true;
    bool answerYes = true;
    std::vector<std::pair<std::u16string, int>> system;
    std::vector<SentHorn> horns;
    std::vector<SentChatRecord> chats;
    std::vector<std::string> echoes;
    std::vector<std::pair<LONG, std::string>> packageHorns, packageFlyScreens;
    std::vector<std::pair<std::string, LONG>> roomData;
    std::vector<std::u16string> boxes;
};

// Sets the program's globals to a known state before each test. The dialogs read these globals
// directly, so a test may change them after SetUp, even while a dialog is open.
class HornDialogTest : public ::testing::Test {
protected:
    static constexpr LONG kOwnId = 20000001;

    void SetUp() override
    {
        // The empty u"" joins with the macro's narrow literal and makes the whole a char16_t
        // literal, so the macro must expand to a string literal.
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        g_GlobalData.LoadMainSettings();
        // What the dialogs save goes to a file of this process, not the
        // settings of the build's program folder that other tests read.
        g_GlobalData.AppPath = u"" OSTREL_PROGRAM_DIR;
        g_GlobalData.SwitchSettingsFile(CString(Utf8ToWide(SettingsName())));
        g_LanguageTable.EnumLanguages();
        g_LanguageTable.SelectLanguage();
        SetViewer(0);
        g_GlobalData.HornTextFormat = {};
        g_GlobalData.HornTextFormat.color = 0x0000FF;
        g_GlobalData.WordFilter.clear();
        // The pickers are global too. They are reset on both sides of a test, so a stub set by one
        // test can't answer in the next.
        GetHornPickers() = {};
    }
    void TearDown() override
    {
        GetHornPickers() = {};
        // The path is built from the overridden program folder, so the file must be deleted before
        // the override is taken away.
        DeleteFilePath(GetAppPath() + u"Config/" + CString(Utf8ToWide(SettingsName())));
        SetAppPathOverride(u"");
    }

    // The process id keeps test processes running side by side apart, while SetUp and TearDown of
    // one process get the same name.
    static std::string SettingsName() { return "horn_dialog_test_" + std::to_string(::getpid()) + ".ini"; }

    // Replaces the viewer as a whole: nothing from an earlier role survives. The user id and
    // nickname stay the same for every role, which lets tests expect fixed sender texts.
    static void SetViewer(DWORD role)
    {
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kOwnId;
        const std::u16string nick = u"tester";
        // Copies six characters without a terminator and relies on the reset above for the zero
        // after them.
        std::copy(nick.begin(), nick.end(), g_GlobalData.CurrentUser.nickName);
        g_GlobalData.OwnRoomUser = {};
        g_GlobalData.OwnRoomUser.userId = kOwnId;
        g_GlobalData.OwnRoomUser.roleWord = role;
    }

    RecordingHornRoom room;
};
