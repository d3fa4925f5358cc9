/*
 * CPropRecordRows turns one record into display rows for a sent and a received list, and
 * ExchangePoints checks a typed number of points before asking the room for the exchange. Names
 * and roles come from a Lookup, so each test decides who is present and who is invisible. New rows
 * go to the top of their list, which is why the expected rows read in reverse order of the calls.
 */
#include "prop_record_rows.h"
#include "recording_gift_room.h"

#include <gtest/gtest.h>

namespace {

// A user missing from the map is one who is not in the room, and an unknown prop id gives an empty
// name.
struct Lookup : IPropRecordLookup {
    DWORD viewer = 0;
    std::map<LONG, std::pair<CString, DWORD>> users;
    CString PropName(LONG id) override { return id == 1001 ? CString(u"玫瑰") : id == 2099 ? CString(u"仙女散花") : CString(); }
    bool FindUser(LONG id, CString& name, DWORD& role) override
    {
        auto it = users.find(id);
        if (it == users.end())
            return false;
        name = it->second.first;
        role = it->second.second;
        return true;
    }
    DWORD ViewerRole() override { return viewer; }
};

// Both constants carry the 0x80 bit for invisibility; the other bit is the role, which decides
// whether a system manager may see the name.
constexpr DWORD kInvisibleVip7 = 0x400000 | 0x80;
constexpr DWORD kInvisibleSysManager = 0x4 | 0x80;

// Joins the three columns with a bar, so one comparison covers the texts and the row order
// together.
std::vector<std::u16string> Parties(const std::vector<PropRecordRow>& rows)
{
    std::vector<std::u16string> out;
    for (const PropRecordRow& r : rows)
        out.push_back(r.party.str() + u"|" + r.gift.str() + u"|" + r.count.str());
    return out;
}

} // namespace

TEST(PropRecords, RowTexts)
{
    Lookup lookup;
    lookup.users = {{5001, {u"小红", 0}}, {5002, {u"隐身", kInvisibleVip7}}, {5003, {u"巡管", kInvisibleSysManager}}};
    CPropRecordRows rows;
    // A record holds prop, other party, sent count and received count. Here 3 goes to the sent
    // list and 4 to the received list; a count of 0 makes no row on its side.
    rows.Add(lookup, {1001, 5001, 3, 4});   // both lists
    rows.Add(lookup, {1001, 6000, 0, 2});   // not in the room
    rows.Add(lookup, {2099, 10002, 1, 0});  // a room
    // Invisibility hides the party only in the received list; the sent list still shows the name
    // and id.
    rows.Add(lookup, {1001, 5002, 5, 6});   // invisible
    // A prop without a name still gets its row, with the gift column empty.
    rows.Add(lookup, {1234, 5003, 0, 1});   // not in the catalogue
    EXPECT_EQ(Parties(rows.Received()), (std::vector<std::u16string>{u"神秘人||1", u"神秘人|玫瑰|6", u"用户(6000)|玫瑰|2",
                                                                      u"小红(5001)|玫瑰|4"}));
    EXPECT_EQ(Parties(rows.Sent()),
              (std::vector<std::u16string>{u"隐身(5002)|玫瑰|5", u"房间(10002)|仙女散花|1", u"小红(5001)|玫瑰|3"}));
}

TEST(PropRecords, SystemManagersSeeInvisibleSenders)
{
    Lookup lookup;
    lookup.viewer = 0x4; // system manager
    lookup.users = {{5002, {u"隐身", kInvisibleVip7}}, {5003, {u"巡管", kInvisibleSysManager}}};
    CPropRecordRows rows;
    rows.Add(lookup, {1001, 5002, 0, 1});
    rows.Add(lookup, {1001, 5003, 0, 1});
    // An invisible system manager stays hidden to everyone.
    EXPECT_EQ(Parties(rows.Received()), (std::vector<std::u16string>{u"神秘人|玫瑰|1", u"隐身(5002)|玫瑰|1"}));
}

TEST(PropRecords, UpdatesAndRemovalsMatchPropAndUser)
{
    Lookup lookup;
    CPropRecordRows rows;
    rows.Add(lookup, {1001, 6001, 1, 1});
    rows.Add(lookup, {1001, 6002, 2, 2});
    // An update also moves the row to the top of both lists, so 6001 now stands before 6002 in
    // reading order reversed from adding: the checks list 6002 first because the lists were read
    // before any later Add.
    rows.Update({1001, 6001, 10, 20});
    EXPECT_EQ(Parties(rows.Received()), (std::vector<std::u16string>{u"用户(6002)|玫瑰|2", u"用户(6001)|玫瑰|20"}));
    EXPECT_EQ(Parties(rows.Sent()), (std::vector<std::u16string>{u"用户(6002)|玫瑰|2", u"用户(6001)|玫瑰|10"}));
    rows.Remove({1001, 6001, 10, 20});
    EXPECT_EQ(Parties(rows.Received()), (std::vector<std::u16string>{u"用户(6002)|玫瑰|2"}));
    EXPECT_EQ(Parties(rows.Sent()), (std::vector<std::u16string>{u"用户(6002)|玫瑰|2"}));
    // Prop 1001 matches but user 7000 does not, and after both calls the one row of 6002 is still
    // all there is.
    rows.Update({1001, 7000, 9, 9});
    rows.Remove({1001, 7000, 9, 9});
    EXPECT_EQ(rows.Sent().size(), 1u);
}

TEST(PointExchange, ThousandPointsAndMore)
{
    struct Case {
        LONG points;
        const char16_t* typed;
        std::vector<std::u16string> lines;
        std::vector<LONG> exchanged;
    };
    // Both limits include their edge: exactly 1000 points, and exactly the whole total, go
    // through. Only the leading digits count, so the text with markup is read as 6000 and abc as
    // 0. The refusal repeats the typed text, not the number, so its angle brackets have to be
    // escaped.
    const Case cases[] = {
        {5000, u"999", {u"-1:积分1000起兑"}, {}},
        {5000, u"1000", {}, {1000}},
        {1000, u"1000", {}, {1000}},
        {5000, u"6000", {u"-1:你的总积分少于6000"}, {}},
        {5000, u"6000<img src=x>", {u"-1:你的总积分少于6000&lt;img src=x&gt;"}, {}},
        {5000, u"abc", {u"-1:积分1000起兑"}, {}},
    };
    for (const Case& c : cases) {
        // This room also records the message kind as a prefix, so that a refusal shown with a kind
        // other than -1 fails the comparison.
        struct Room : RecordingGiftRoom {
            void ShowSystemMessage(const CString& text, int kind) override
            {
                lines.push_back(std::u16string(kind == -1 ? u"-1:" : u"?:") + text.str());
            }
        } room;
        ExchangePoints(&room, c.points, c.typed);
        EXPECT_EQ(room.lines, c.lines) << c.points;
        EXPECT_EQ(room.exchanges, c.exchanged) << c.points;
    }
}
