// The special props' dialogs under test: the build's program folder and
// skin, a small catalogue in the global data, a viewer, and a message box
// that records and answers.
#pragma once

#include "global_data.h"
#include "language_table.h"
#include "paths.h"
#include "recording_gift_room.h"
#include "room_message_box.h"
#include "skin_manager.h"
#include "zw_static.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

// Base of the dialog tests. The globals point into this object's members, so a test may change
// m_props or m_categories in place, but nothing may use those globals after TearDown.
class SpecialDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the skin calls, so that paths they look up already lead to the build's
        // folder.
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        // Answers 1, which is IDOK, without waiting for anyone. The lambda holds this and so has
        // to be removed before the fixture goes.
        SetRoomMessageBox([this](const CString& text, UINT, CWnd*) {
            boxes.push_back(text.str());
            return 1;
        });
        m_categories = {PropCategory{0, 1, {}}, PropCategory{1, 2, {}}};
        // Only the two characters are copied; the terminating zero comes from the empty braces
        // that cleared Name above.
        std::char_traits<char16_t>::copy(m_categories[0].Name, u"礼物", 2);
        std::char_traits<char16_t>::copy(m_categories[1].Name, u"奢侈", 2);
        // The 2 at the end puts 3001 into the second category, whose own second value is 2.
        m_props = {MakeProp(1001, 10, u"玫瑰"), MakeProp(2108, 1, u"群刷道具"), MakeProp(1002, 100, u"蛋糕"),
                   MakeProp(3001, 5000, u"跑车", 2)};
        g_GlobalData.CurrentCategories = &m_categories;
        g_GlobalData.CurrentProps = &m_props;
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = 5000;
        g_GlobalData.CurrentUser.dotMoney = 100000;
        std::char_traits<char16_t>::copy(g_GlobalData.CurrentUser.nickName, u"tester", 6);
        g_GlobalData.OwnRoomUser = MakeUser(5000, u"tester");
        g_GlobalData.WordFilter = {u"坏话"};
    }
    void TearDown() override
    {
        g_GlobalData.CurrentCategories = nullptr;
        g_GlobalData.CurrentProps = nullptr;
        g_GlobalData.WordFilter.clear();
        SetRoomMessageBox(nullptr);
        SetAppPathOverride(u"");
    }

    // The room's users as the user bar lists them.
    static std::vector<RoomUserRecord> RoomUsers()
    {
        // Of these eight the mass gift lists five: the viewer 5000, the guest 1000000009 and the
        // invisible 5005 drop out. The hosts are 5001 and 5006, each with a different role bit.
        return {MakeUser(5000, u"tester"),          MakeUser(5001, u"主播小红", 0x01000000),
                MakeUser(5002, u"房管老王", 0x8),   MakeUser(5003, u"VIP小李", 0x200),
                MakeUser(5004, u"路人甲"),          MakeUser(1000000009, u"游客9"),
                MakeUser(5005, u"隐身人", 0x400000 | 0x80), MakeUser(5006, u"主播小蓝", 0x02000000)};
    }

    static CString StaticText(CWnd& dialog, UINT id)
    {
        // An unknown id and a control of another type both end as a null pointer here, and so as
        // an empty text.
        auto* s = dynamic_cast<CZWStatic*>(dialog.GetDlgItem(id));
        return s ? s->m_strText : CString();
    }

    std::vector<std::u16string> boxes;
    std::vector<PropCategory> m_categories;
    std::list<PropInfo> m_props;
};
