// The gift windows offscreen: a room that records what they ask of it, an
// owner window for the prop lists, and a sample catalogue.
#pragma once

#include "cstring_print.h"
#include "format_text.h"
#include "gift_catalogue.h"
#include "gift_room.h"
#include "global_data.h"
#include "paths.h"
#include "prop_list_wnd.h"
#include "fake_timers.h"
#include "recording_wnd.h"
#include "skin_manager.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <map>
#include <string>
#include <vector>

constexpr LONG kViewerId = 20000001, kHostId = 30000002;

class RecordingGiftRoom : public IGiftRoom {
public:
    // The window is borrowed and must outlive the room.
    explicit RecordingGiftRoom(CWnd* window) : window(window) {}
    CWnd* RoomWindow() override { return window; }
    void ShowSystemText(const CString& text) override { texts.push_back(text); }
    void ShowSystemMessage(const CString& text, int kind) override { messages.push_back({text, kind}); }
    bool GetRoomUser(LONG userId, CString& name) override
    {
        const auto it = users.find(userId);
        if (it == users.end())
            return false;
        name = it->second;
        return true;
    }
    std::vector<LONG> GetRoomUserIds() override { return {}; }
    // Takes the first match in ascending id order, as the map is sorted; 0 means nobody has the
    // name.
    LONG FindUserIdByName(const CString& name) override
    {
        for (const auto& [id, nick] : users)
            if (nick == name)
                return id;
        return 0;
    }
    // Only seat 1 can be taken; seatUser 0 leaves it empty.
    LONG GetMicUserId(int seat) override { return seat == 1 ? seatUser : 0; }
    bool GetPropInfo(LONG propId, PropInfo& out) override { return FindProp(catalogue, propId, out); }
    LONG GetRoomNumber() override { return 10001; }
    LONG GetCurrentRoomId() override { return 10001; }
    LONG GetManagerId() override { return 0; }
    int GetRoomKind() override { return roomKind; }
    void SendGift(const GiftRequestBytes& request, int) override { gifts.push_back(request); }
    void SendJsonRequest(const std::string& json, LONG) override { packages.push_back(json); }
    // Shares its list with the special props, so the mode is stored negated: a mode of 2 appears
    // as -2, apart from the positive prop ids.
    void OpenPackageHorn(int mode) override { opened.push_back(-mode); }
    void OpenSpecialProp(const PropInfo& prop, LONG, bool) override { opened.push_back(prop.ID); }
    void OpenGiftRecords() override {}
    void OpenPointExchange() override {}
    bool Ask(const CString&) override { return true; }
    bool AskMoneyNotice(const CString&, const CString&, const CString&) override { return true; }

    CWnd* window;
    int roomKind = 1;
    LONG seatUser = 0;
    std::map<LONG, CString> users{{kHostId, u"主播"}, {kViewerId, u"测试员"}, {1000000007, u"游客7"}};
    // Starts empty, so GetPropInfo finds nothing until a test fills it.
    std::list<PropInfo> catalogue;
    std::vector<CString> texts;
    std::vector<std::pair<CString, int>> messages;
    std::vector<GiftRequestBytes> gifts;
    std::vector<std::string> packages;
    std::vector<LONG> opened;
};

// The parent of a prop list, taking its choices.
class ListOwner : public uitest::RecordingWnd, public IPropListOwner {
public:
    ListOwner() : RecordingWnd(CRect(20, 20, 300, 220)) {}
    void OnPropChosen(LONG propId) override { chosen.push_back(propId); }
    void SendPackageProp(LONG propId) override { given.push_back(propId); }
    // Picks from the catalogue lists land in chosen, package props in given.
    std::vector<LONG> chosen, given;
};

// A price of 100 without an old one gives PRICEOLD 100 as well, so no discount shows; 5000 with
// 6000 keeps both. The picture path follows from the id: 2001 gives Item\2001_6.png.
inline PropInfo Prop(LONG id, const char16_t* name, LONG category, LONG price, LONG oldPrice = -1)
{
    PropInfo p{};
    p.ID = id;
    p.category = category;
    p.PRICEDOT = price;
    p.PRICEOLD = oldPrice < 0 ? price : oldPrice;
    CopyPropText(p.Name, std::size(p.Name), name);
    CopyPropText(p.UNIT, std::size(p.UNIT), u"个");
    const CString picture = FormatText(u"Item\\%d_6.png", static_cast<int>(id));
    CopyPropText(p.PICPATH, std::size(p.PICPATH), std::u16string_view(picture.GetString()));
    return p;
}

// Puts the process-wide state the gift windows read into a known form before each test: the
// program path, the skin and the current user with 88888 in dotMoney. These globals outlive a
// test, so a global that a test changes has to be set here again.
class GiftWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The empty u literal joins with the macro's and makes the whole path UTF-16.
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewerId;
        g_GlobalData.CurrentUser.dotMoney = 88888;
        // Six bytes are three UTF-16 characters without a terminator; the reset above supplies the
        // zeros after them.
        std::memcpy(g_GlobalData.CurrentUser.nickName, u"测试员", 6);
        g_GlobalData.UserDatRecords.clear();
        g_GlobalData.UserDatWeekStamp = static_cast<LONG>(g_GlobalData.Now());
    }
    void TearDown() override { SetAppPathOverride(u""); }
};
