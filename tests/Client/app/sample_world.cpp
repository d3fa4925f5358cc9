#include "sample_world.h"

#include "hall_pages.h"
#include "profile.h"
#include "sample_community.h"
#include "textconv.h"

namespace apptest {

std::unique_ptr<fake::WebSite> StartCommunity(AppHarness& app, const fake::FakeRoomServer* rooms, int32_t partnerId)
{
    auto web = std::make_unique<fake::WebSite>(app.host(), 0);
    web->SetPages(fake::CommunityPage);
    const std::string base = web->baseUrl();
    const CString diy(Utf8ToWide(app.programFolder() + "diy.ini"));
    const std::pair<const char16_t*, std::string> links[] = {
        {u"PeldraLink", base + "/hall/index.html"},
        {u"RoomSearchLink", base + "/room/temp/search.aspx?key="},
        {u"StoreRoomLink", base + "/search/showstoreroom.htm?key="},
        {u"VisitedRoomLink", base + "/search/showvisitedroom.htm?key="},
        {u"RoomTempLink", base + "/room/temp"}};
    for (const auto& [key, value] : links)
        WritePrivateProfileStringW(u"OTHERS", key, CString(Utf8ToWide(value)), diy);
    app.WriteSetting("Server.ini", u"Configs", u"Ad3", base + "/ad/banner.aspx?parterid=");
    app.WriteSetting("Server.ini", u"Configs", u"Ad2", base + "/ad/hall.aspx?parterid=");
    if (rooms)
        app.hall().streams().SetRoomList(fake::SampleRoomList(base, rooms->address(), rooms->port(), partnerId));
    else
        app.hall().streams().SetRoomList(fake::SampleRoomList(base, app.hall().address(), 1600, partnerId));
    fake::AnswerStatusPollWithSampleCounts(app.hall());
    return web;
}

} // namespace apptest
