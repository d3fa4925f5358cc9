/*
 * Pins down the small decisions made around entering a room: what a result code leads to, which
 * port is used, who may enter unseen, which version key applies and how the recent rooms list is
 * kept. Each is a plain function, tested alone with tables or short sequences.
 */
#include "rank_words.h"
#include "room_entry_values.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomEntry, EnterResultCodesChooseTheNextStep)
{
    struct Case {
        LONG code;
        EnterOutcome outcome;
    };
    const Case cases[] = {
        {0, EnterOutcome::Entered},        {4099, EnterOutcome::LogInAgain},   {4097, EnterOutcome::ChangeServer},
        {4101, EnterOutcome::ChangeServer}, {4100, EnterOutcome::Refused},     {4113, EnterOutcome::Refused},
        {4118, EnterOutcome::Refused},     {4122, EnterOutcome::Refused},      {-1009, EnterOutcome::Refused},
        {-1010, EnterOutcome::Refused},    {4103, EnterOutcome::Nothing},      {1, EnterOutcome::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyEnterResult(c.code), c.outcome) << c.code;
}

TEST(RoomEntry, PortZeroIsTheUsualPortAndOnlyTheEntitledEnterUnseen)
{
    EXPECT_EQ(EntryPort(0), 1600);
    EXPECT_EQ(EntryPort(2600), 2600);
    // No single bit decides this. The word of mvip6 contains both the vip6 bit 0x1000 and the sys
    // bit 0x4, and either rank alone is entitled, yet the combination is refused.
    for (const char* ranks : {"vip7", "vip6", "mvip7", "sys", "patrol"})
        EXPECT_TRUE(MayEnterInvisibly(Role(ranks))) << ranks;
    for (const char* ranks : {"vip5", "owner", "mvip6", "area", "invisible"})
        EXPECT_FALSE(MayEnterInvisibly(Role(ranks))) << ranks;
}

TEST(RoomEntry, CatalogueVersionKeyByPartnerAndKind)
{
    // A first argument of 0, or one equal to the second, gives the plain key even for kind 11.
    // Otherwise kind 11 gives the KTV key, and other kinds append the number.
    EXPECT_EQ(CatalogueVersionKey(0, 7, 0), CString(u"Version"));
    EXPECT_EQ(CatalogueVersionKey(7, 7, 11), CString(u"Version"));
    EXPECT_EQ(CatalogueVersionKey(3, 7, 11), CString(u"VersionKTV"));
    EXPECT_EQ(CatalogueVersionKey(3, 7, 0), CString(u"Version3"));
}

TEST(RoomEntry, RecentRoomsKeepFiveWithoutRepeats)
{
    std::list<LONG> recent{1, 2, 3, 4};
    // A repeated room keeps its place; it is not moved to the end.
    AddRecentRoom(recent, 2);
    EXPECT_EQ(recent, (std::list<LONG>{1, 2, 3, 4}));
    AddRecentRoom(recent, 5);
    EXPECT_EQ(recent, (std::list<LONG>{1, 2, 3, 4, 5}));
    AddRecentRoom(recent, 6);
    EXPECT_EQ(recent, (std::list<LONG>{2, 3, 4, 5, 6}));
    std::list<LONG> tooMany{1, 2, 3, 4, 5, 6, 7}; // a settings file may hold more
    // Eight entries after adding, so three must leave from the front; dropping a single one would
    // leave seven.
    AddRecentRoom(tooMany, 8);
    EXPECT_EQ(tooMany, (std::list<LONG>{4, 5, 6, 7, 8}));
}

} // namespace
