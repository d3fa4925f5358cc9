/*
 * Checks the addresses opened in popups, the registration sign and the outside sign-in links.
 * WebPopupPageFor combines the links in g_GlobalData with the values of one popup and says whether
 * the address needs a sign and what follows that sign. The fixture therefore replaces the global
 * links for each test and restores them afterwards. The registration sign is built in two steps:
 * MakeRegisterRecord lays out the bytes and RegisterSign turns them into hexadecimal text.
 */
#include "global_data.h"
#include "sign_in_links.h"
#include "web_popup_pages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Links of a deployment of our own; put back afterwards.
class WebPopupPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This copies only the CBrandingSettings part of the global object. Anything a test
        // changes outside that part needs its own saved copy, as MachineId has.
        m_saved = g_GlobalData;
        m_savedMachine = g_GlobalData.MachineId;
        // A reference, not a copy, so the assignments below reach the global settings that the
        // page builder reads.
        CBrandingSettings& b = g_GlobalData;
        b.MinRegisterLink = u"http://w.test/reg/index.htm";
        b.ChangeNameLink = u"http://w.test/name.aspx";
        b.StoreMoneyLink = u"http://w.test/box.aspx";
        b.GlodenBeanChange = u"http://w.test/bean.aspx";
        b.ROOMBLACKLIST = u"http://w.test/black.aspx";
        b.SetMgrLink = u"http://w.test/mgr.aspx";
        b.RoomModifyLink = u"http://w.test/roomimage.aspx";
        b.UpdateChangeLink = u"http://w.test/notes.html";
        b.ROOMFULL = u"http://w.test/full.html";
        b.IconExplainLink = u"http://w.test/icons.html";
        b.InstallId = 3;
        // The low byte, 7, comes back as parterid1=7 in the registration address, while InstallId
        // gives parterid=3.
        b.ClientVersion = 0x01020307;
        g_GlobalData.MachineId = 12345;
    }
    void TearDown() override
    {
        // The cast limits the assignment to the part that was saved and leaves the rest of
        // g_GlobalData as it is.
        static_cast<CBrandingSettings&>(g_GlobalData) = m_saved;
        g_GlobalData.MachineId = m_savedMachine;
    }

private:
    CBrandingSettings m_saved;
    DWORD m_savedMachine = 0;
};

} // namespace

TEST_F(WebPopupPagesTest, EveryPopupHasItsAddress)
{
    struct Case {
        WebPopupKind kind;
        WebPopupValues values;
        const char16_t* address;
        bool signed_;
        // Text to be added behind the sign, so it cannot be part of the address itself.
        const char16_t* afterSign;
    };
    WebPopupValues sign;
    sign.registerSign = u"ABCD";
    WebPopupValues room;
    room.roomId = 88001;
    room.userId = 1001;
    WebPopupValues passwordMode;
    passwordMode.mode = 1;
    WebPopupValues roomWindow = room;
    // Only this flag separates the two RoomModify rows. Both carry room 88001, but without the
    // flag the key is sent with an empty value. The BlackList and SetManager rows use the room id
    // without it.
    roomWindow.hasRoomId = true;
    const Case cases[] = {
        {WebPopupKind::Register, sign, u"http://w.test/reg/index.htm?parterid=3&parterid1=7&clientid=12345&sign=ABCD",
         false, u""},
        {WebPopupKind::ChangeName, {}, u"http://w.test/name.aspx", true, u""},
        {WebPopupKind::ChangeName, passwordMode, u"http://w.test/name.aspx?t=1", true, u""},
        {WebPopupKind::StoreMoney, {}, u"http://w.test/box.aspx", true, u""},
        {WebPopupKind::ChangeBean, {}, u"http://w.test/bean.aspx", true, u""},
        {WebPopupKind::BlackList, room, u"http://w.test/black.aspx?roomid=88001&uid=1001", true, u""},
        {WebPopupKind::SetManager, room, u"http://w.test/mgr.aspx?roomid=88001&uid=1001", true, u""},
        {WebPopupKind::RoomModify, roomWindow, u"http://w.test/roomimage.aspx", true, u"&roomid=88001"},
        {WebPopupKind::RoomModify, room, u"http://w.test/roomimage.aspx", true, u"&roomid="},
        {WebPopupKind::ShowUpdate, {}, u"http://w.test/notes.html", true, u""},
        {WebPopupKind::RoomFull, {}, u"http://w.test/full.html", true, u""},
        {WebPopupKind::IconExplain, {}, u"http://w.test/icons.html", false, u""},
    };
    for (const Case& c : cases) {
        const WebPopupPage page = WebPopupPageFor(c.kind, c.values);
        // The trace shows the kind only, so rows sharing a kind, such as the two for ChangeName,
        // are told apart by their addresses.
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(page.address, c.address);
        EXPECT_EQ(page.signed_, c.signed_);
        EXPECT_EQ(page.afterSign, c.afterSign);
    }
    // The sign goes before the room id.
    const CString url = WebPopupPageFor(WebPopupKind::RoomModify, room).Url();
    EXPECT_EQ(url.Right(8), u"&roomid=");
}

TEST(RegisterSign, RecordAndSignForAFixedHour)
{
    // 2026-12-17 04:00:00 UTC.
    const RegisterRecord record = MakeRegisterRecord(12345, 7, 1797480000);
    // The record starts as zeros: the client id stands as text at 0, the UTC date and hour at 64,
    // and the partner byte at 80. Comparing whole records also proves that the gaps stay zero.
    RegisterRecord expected{};
    std::memcpy(expected.data(), "12345", 5);
    std::memcpy(expected.data() + 64, "26-12-17 04", 11);
    expected[80] = 7;
    EXPECT_EQ(record, expected);
    // Made with the openssl tool: DES-ECB under the default key text's key,
    // over the record padded by the cipher's rule (a final block holding
    // the last 4 bytes, zeros and 4).
    EXPECT_EQ(RegisterSign(record),
              u"337EC1A683F37AAF3975D23118920E363975D23118920E363975D23118920E363975D23118920E363975D231"
              u"18920E363975D23118920E363975D23118920E36841BDD063036F6F8C06863868D1570F2D19AA46FB278B236");

    // The hour is in the sign: the same client gets another one an hour on,
    // the same one within the hour.
    EXPECT_EQ(RegisterSign(MakeRegisterRecord(12345, 7, 1797480000 + 3599)), RegisterSign(record));
    // 3599 seconds on it is still 04:59:59, so the hour text is unchanged; one second later it
    // reads 05 and the sign differs.
    EXPECT_NE(RegisterSign(MakeRegisterRecord(12345, 7, 1797480000 + 3600)), RegisterSign(record));
    // A partner byte above 127 and a client id above 2^31 keep their bits.
    const RegisterRecord high = MakeRegisterRecord(-5, 0xC8, 0);
    // Building the string from a pointer stops at the first zero, so this also checks that the id
    // text is terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(high.data())), "-5");
    EXPECT_EQ(high[80], 0xC8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(high.data() + 64)), "70-01-01 00");
}

TEST(SignInAddress, QQAndWeiboAuthorizeAddresses)
{
    const SignInSettings settings{u"1010", u"3030", u"https://graph.example.test", u"https://api.example.test",
                                  u"web.example.test"};
    // The state is Qz_ followed by the two numbers passed in, here 7 and 12345. QQ uses the first
    // id and the graph host, Weibo the second id and the api host; both return to the web host.
    EXPECT_EQ(SignInAddress(SignInKind::QQ, settings, 7, 12345),
              u"https://graph.example.test/oauth2.0/authorize?response_type=code&client_id=1010"
              u"&redirect_uri=http://web.example.test/sns/qqBack.jsp&state=Qz_7_12345");
    EXPECT_EQ(SignInAddress(SignInKind::Weibo, settings, 0, 9),
              u"https://api.example.test/oauth2/authorize?forcelogin=true&client_id=3030"
              u"&redirect_uri=http://web.example.test/sns/sinaCallback.jsp&state=Qz_0_9");
}
