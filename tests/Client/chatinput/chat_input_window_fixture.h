// The chat input windows' test set-up: the build's program folder and skin,
// and windows that copy what the chat input hands them while they have it.
#pragma once

#include "chat_msg_record.h"
#include "chat_view_messages.h"
#include "cstring_print.h"
#include "global_data.h"
#include "language_table.h"
#include "paths.h"
#include "recording_wnd.h"
#include "skin_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A rectangle as text, so that failures show it.
inline std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The six saved automatic answers the client starts with.
inline std::vector<CString> SavedReplies()
{
    return {u"外出就餐，稍后联系您", u"您好，我现在有事不在，一会儿再和您联系", u"我去后山和黑山老妖商量吃唐僧的事，有事回来再说",
            u"工作中，请勿打扰", u"我正在开会，一会联系您", u"我去吃饭了，一会儿再联系"};
}

class ChatInputWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_GlobalData.AppPath = u"" OSTREL_PROGRAM_DIR;
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        g_LanguageTable.EnumLanguages();
        g_LanguageTable.SelectLanguage();
        m_savedFaces = g_GlobalData.Faces;
        m_savedOwn = g_GlobalData.OwnRoomUser;
    }
    void TearDown() override
    {
        g_GlobalData.Faces = m_savedFaces;
        g_GlobalData.OwnRoomUser = m_savedOwn;
        SetAppPathOverride(u"");
    }

private:
    std::vector<std::vector<FaceEntry>> m_savedFaces;
    RoomUserRecord m_savedOwn{};
};

// A room window: the chat records its panels add, copied on arrival.
class RecordingRoom : public uitest::RecordingWnd {
public:
    RecordingRoom() : uitest::RecordingWnd(CRect(100, 100, 700, 600)) {}
    std::vector<std::pair<int, CString>> records; // kind, text

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ADD_CHAT_RECORD && lParam) {
            const auto* record = reinterpret_cast<const ChatMsgRecord*>(lParam);
            records.push_back({record->kind, GetChatMsgText(*record)});
        }
        return uitest::RecordingWnd::WindowProc(message, wParam, lParam);
    }
};

// The window a picker reports to, a child of the room: the picked codes.
class FaceReceiver : public CWnd {
public:
    BOOL Create(CWnd* room)
    {
        return CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 300, 410, 400), room, 2106);
    }
    std::vector<std::pair<WPARAM, CString>> picks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_FACE_PICKED && lParam)
            picks.push_back({wParam, CString(reinterpret_cast<const char16_t*>(lParam))});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
