/*
 * Builds the fake web site, link settings and room list a client scenario runs on, then drives the
 * client through its login dialog, its hall search box and the messages pages send. StartCommunity
 * prepares the ground and is called before the client runs; the login, search and command helpers
 * act on a main window that is already up. The helpers that wait do so on the scenario's one
 * deadline while messages keep being served, and they report a step that never came as false,
 * leaving the test to judge it.
 */
#include "sample_world.h"

#include "dialog_login.h"
#include "global_data.h"
#include "hall_pages.h"
#include "main_frame_dlg.h"
#include "page_text.h"
#include "profile.h"
#include "sample_community.h"
#include "textconv.h"
#include "ui_testing.h"

#include <string>

namespace apptest {

std::unique_ptr<fake::WebSite> StartCommunity(AppHarness& app, const fake::FakeRoomServer* rooms, int32_t partnerId)
{
    // Port 0 lets the system pick a free port, so the base address is read back from the site
    // before any link is built from it. The caller owns the site and must keep it while the client
    // may open these links.
    auto web = std::make_unique<fake::WebSite>(app.host(), 0);
    web->SetPages(fake::CommunityPage);
    const std::string base = web->baseUrl();
    const CString diy(Utf8ToWide(app.programFolder() + "diy.ini"));
    const std::pair<const char16_t*, std::string> links[] = {
        {u"PeldraLink", base + "/hall/index.html"},
        {u"RoomSearchLink", base + "/room/temp/search.aspx?key="},
        {u"StoreRoomLink", base + "/search/showstoreroom.htm?key="},
        {u"VisitedRoomLink", base + "/search/showvisitedroom.htm?key="},
        {u"RoomTempLink", base + "/room/temp"},
        {u"JDLink", base + "/zjd/GAME/main.swf"},
        {u"FansLink", base + "/TheCharts.ashx?room="},
        {u"StageLink", base + "/GiftList.ashx?room="},
        {u"StageFansErrorLink", base + "/tip/index.html"}};
    for (const auto& [key, value] : links)
        WritePrivateProfileStringW(u"OTHERS", key, CString(Utf8ToWide(value)), diy);
    app.WriteSetting("Server.ini", u"Configs", u"Ad3", base + "/ad/banner.aspx?parterid=");
    app.WriteSetting("Server.ini", u"Configs", u"Ad2", base + "/ad/hall.aspx?parterid=");
    // The server's port is read here, once, so a server on a system-chosen port has to be started
    // before this call.
    if (rooms)
        app.hall().streams().SetRoomList(fake::SampleRoomList(base, rooms->address(), rooms->port(), partnerId));
    else
        app.hall().streams().SetRoomList(fake::SampleRoomList(base, app.hall().address(), 1600, partnerId));
    fake::AnswerStatusPollWithSampleCounts(app.hall());
    return web;
}

fake::FakeRoom ListedRoom(int32_t roomId, const char* name, const fake::FakeRoomServer& server, int32_t partnerId)
{
    fake::FakeRoom room;
    room.roomId = roomId;
    room.name = name;
    room.address = server.address();
    room.port = server.port();
    room.roomKind = 1;
    room.partnerId = partnerId;
    return room;
}

// True means only that the button was pressed; whether the account got in is for the caller to
// wait for.
bool SubmitLogin(CMainFrameDlg& main, const char16_t* account)
{
    if (!apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }))
        return false;
    CDialogLogin* login = main.GetLoginDialog();
    login->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(account);
    login->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
    login->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
    return true;
}

bool LogInUntilListed(CMainFrameDlg& main, const char16_t* account, int32_t roomId)
{
    return SubmitLogin(main, account) &&
           apptest::PumpUntil([&] { return g_GlobalData.FindRoom(roomId) != nullptr; });
}

long SendWebCommand(CMainFrameDlg& main, unsigned long code, const std::u16string& text)
{
    std::u16string copy = text;
    // The size counts bytes with the terminator: "abc" gives 2 * 3 + 2 = 8. SendMessage returns
    // only after the window has handled the data, so the local copy lives long enough.
    COPYDATASTRUCT data{code, static_cast<DWORD>(2 * copy.size() + 2), copy.data()};
    return static_cast<long>(main.SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
}

std::u16string HexUtf8(const std::string& utf8)
{
    static const char* digits = "0123456789abcdef";
    std::u16string out;
    // The unsigned type keeps bytes above 0x7f from turning into negative indexes; "测" becomes
    // "e6b58b".
    for (unsigned char c : utf8) {
        out += static_cast<char16_t>(digits[c >> 4]);
        out += static_cast<char16_t>(digits[c & 15]);
    }
    return out;
}

bool LogInAsGuest(CMainFrameDlg& main)
{
    CDialogLogin* start = nullptr;
    if (!apptest::PumpUntil([&] {
            start = main.GetLoginDialog();
            return start && start->IsWindowVisible() && start->GetDlgItem(IDC_LOGIN_GUEST)->IsWindowVisible();
        }))
        return false;
    start->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_GUEST, BN_CLICKED), 0);
    return apptest::PumpUntil([&] { return main.IsWindowVisible() && !main.GetLoginDialog(); });
}

bool PressEnterOnSearchPage(CMainFrameDlg& main, const char16_t* key, int32_t roomId)
{
    main.m_leftView.m_search.SetWindowText(key);
    main.m_leftView.Search();
    const std::u16string card = u"#room" + Utf8ToWide(std::to_string(roomId));
    // For room 10001 this looks for "#room10001 button"; the !! turns an element or null into true
    // or false. It is asked again until the results have loaded.
    const std::u16string probe = u"!!document.querySelector('" + card + u" button')";
    if (!apptest::PumpUntil([&] { return Evaluate(main.m_hallView.m_view.GetView(), probe.c_str()) == u"true"; }))
        return false;
    const std::u16string click =
        u"(function() { document.querySelector('" + card + u" button').click(); return 1; })()";
    return Evaluate(main.m_hallView.m_view.GetView(), click.c_str()) == u"1";
}

} // namespace apptest
