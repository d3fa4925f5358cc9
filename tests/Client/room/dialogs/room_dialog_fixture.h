// The room dialogs' test set-up: the build's program folder and skin, a
// message box that records and answers, and stand-ins for the room window.
#pragma once

#include "global_data.h"
#include "language_table.h"
#include "paths.h"
#include "room_chat_settings.h"
#include "room_message_box.h"
#include "skin_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Loads the real skin, settings and language so that dialogs can be created, and replaces the
// message box so that a question cannot block a test.
class RoomDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first so that the skin, settings and language loaded below are looked up under the
        // build's program folder.
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        g_GlobalData.LoadMainSettings();
        g_LanguageTable.EnumLanguages();
        g_LanguageTable.SelectLanguage();
        SetRoomMessageBox([this](const CString& text, UINT flags, CWnd*) {
            boxes.push_back(text.str());
            // Flag 0x4 is the yes/no style, answered with 6 (yes) or 7 (no) as answerYes says.
            // Other boxes get 1, the OK result.
            return (flags & 0x4) ? (answerYes ? 6 : 7) : 1;
        });
    }
    void TearDown() override
    {
        // The installed handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        SetRoomMessageBox(nullptr);
        SetAppPathOverride(u"");
    }

    std::vector<std::u16string> boxes;
    bool answerYes = true;
};

class SettingsRoom : public IRoomSettingsHost {
public:
    RoomChatSettings settings{};
    int kind = 1;
    bool manager = true;
    std::vector<std::string> sent;
    int applied = 0;

    RoomChatSettings GetRoomSettings() const override { return settings; }
    void SetRoomSettings(const RoomChatSettings& s) override { settings = s; }
    void SetRoomTime(const RoomTimeRecord& r) override
    {
        // Flattens a record to "subCommand kind interval state", for example "1 0 20 1", so that
        // tests can compare plain strings.
        sent.push_back(std::to_string(r.subCommand) + " " + std::to_string(r.kind) + " " + std::to_string(r.interval) +
                       " " + std::to_string(r.state));
    }
    void ApplyRoomSettings() override { ++applied; }
    int GetRoomKind() const override { return kind; }
    bool IsRoomManagerViewer() const override { return manager; }
};
