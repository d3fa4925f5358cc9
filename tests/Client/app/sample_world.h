// The sample community for scenarios that go through the hall's pages: the
// fake web host on the hall's address (named in diy.ini and Server.ini),
// the sample channels and rooms on the hall side, and optionally a fake
// room server that holds the sample rooms.
#pragma once

#include "app_harness.h"
#include "fake_room_server.h"
#include "web_site.h"

#include <memory>
#include <string>

class CMainFrameDlg;

namespace apptest {

// Rooms of the list live on the hall's address at port 1600 unless a room
// server is given; partner 0 is the client's own site.
std::unique_ptr<fake::WebSite> StartCommunity(AppHarness& app, const fake::FakeRoomServer* rooms = nullptr,
                                              int32_t partnerId = 0);

// A room of the hall's list on `server`, of kind 1.
fake::FakeRoom ListedRoom(int32_t roomId, const char* name, const fake::FakeRoomServer& server, int32_t partnerId);

// Fills the login dialog with `account` (password ostrel123) and presses
// 登录; false when no login dialog showed.
bool SubmitLogin(CMainFrameDlg& main, const char16_t* account);
// Logs in with the login dialog; true once the hall lists the room.
bool LogInUntilListed(CMainFrameDlg& main, const char16_t* account, int32_t roomId);
// Presses the login dialog's guest entry; true once the hall shows.
bool LogInAsGuest(CMainFrameDlg& main);
// Hands the main window a page's command as the pages' bridge does (WM_COPYDATA).
long SendWebCommand(CMainFrameDlg& main, unsigned long code, const std::u16string& text);
// Hexadecimal UTF-8, as pages write names and passwords.
std::u16string HexUtf8(const std::string& utf8);
// Searches the hall for `key` and presses 进入 on the room's card; true once
// the page took the click.
bool PressEnterOnSearchPage(CMainFrameDlg& main, const char16_t* key, int32_t roomId);

} // namespace apptest
