#include "room_connection.h"
#include "text_scramble.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Field(const RoomLoginRecord& login) { return std::string(login.password, sizeof login.password); }

TEST(RoomPassword, TheLoginCarriesTheEncipheredTextCutToItsField)
{
    RoomLoginRecord login{};
    FillRoomPassword(login, u"abc");
    EXPECT_EQ(Field(login).substr(0, 17), std::string("DCBB2B7AD8888E3C") + '\0');

    // 40 characters encipher to 80 digits: the field keeps 64, unterminated.
    CString longer(u'x', 40);
    FillRoomPassword(login, longer);
    EXPECT_EQ(Field(login), WideToUtf8(ScrambleText(longer, 1).str()).substr(0, 64));

    FillRoomPassword(login, u"");
    EXPECT_EQ(Field(login), std::string(64, '\0'));
    // Too long to encipher at all: no password rather than a wrong one.
    FillRoomPassword(login, CString(u'y', 200));
    EXPECT_EQ(Field(login), std::string(64, '\0'));
}

} // namespace
