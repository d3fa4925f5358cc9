// The channel tree: where each channel goes, what is dropped, the room-list
// group and the online counts summed up the tree.
#include "channel_records.h"
#include "channel_tree_model.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// "text(children...)" of the whole tree, to compare shapes at a glance.
std::string Shape(const std::vector<std::unique_ptr<ChannelNode>>& nodes)
{
    // Each level starts with its own empty string, so the comma appears only between siblings.
    // Channel 1 with children 11 and 12 gives "1(11,12)".
    std::string out;
    for (const auto& node : nodes) {
        if (!out.empty())
            out += ",";
        out += std::to_string(node->id);
        if (!node->children.empty())
            out += "(" + Shape(node->children) + ")";
    }
    return out;
}

ChannelTreeRules Rules(bool noGame = false)
{
    // The callback supplies the image for a channel: 5 for channel 11 and 8 for the others, so a
    // test can tell whether it was asked and for which id.
    return {noGame, [](LONG id) { return id == 11 ? 5 : 8; }};
}

TEST(ChannelTree, PlacesChannelsUnderTheirParentsAndDropsTheRest)
{
    // A level 1 record is kept only when its parent is 3; with parent 4 it is dropped, and its
    // sub-channel 11 goes with it. A sub-channel must come after its parent in the records, since
    // one that arrives first is dropped and not held back. One bad record does not stop the rest:
    // channel 12 is still placed after 11 has failed to find parent 9.
    struct Case {
        const char* what;
        std::vector<HallChannelRecord> records;
        bool noGame;
        std::string shape;
    } cases[] = {
        {"two channels with sub-channels",
         {Channel(1, u"热门频道", 1, 3), Channel(11, u"a", 2, 1), Channel(12, u"b", 2, 1), Channel(2, u"音乐频道", 1, 3),
          Channel(21, u"c", 2, 2), Channel(211, u"d", 3, 21)},
         false, "1(11,12),2(21(211))"},
        {"a top-level channel of another list", {Channel(1, u"x", 1, 4), Channel(11, u"a", 2, 1)}, false, ""},
        {"a sub-channel before its parent", {Channel(11, u"a", 2, 1), Channel(1, u"x", 1, 3)}, false, "1"},
        {"a sub-channel of a channel that is not there",
         {Channel(1, u"x", 1, 3), Channel(11, u"a", 2, 9), Channel(12, u"b", 2, 1)}, false, "1(12)"},
        {"the game channel while games are off", {Channel(8000, u"游戏", 1, 3), Channel(7000, u"y", 1, 3)}, true,
         "7000"},
        {"the game channel while games are on", {Channel(8000, u"游戏", 1, 3)}, false, "8000"},
    };
    for (const Case& c : cases) {
        CChannelTreeModel tree;
        tree.Refill(static_cast<int>(c.records.size()), c.records.data(), Rules(c.noGame));
        EXPECT_EQ(Shape(tree.TopLevel()), c.shape) << c.what;
    }
}

TEST(ChannelTree, CarriesEachChannelsLookAndPage)
{
    // The two channels with special icons come before the ordinary one, so the indexes below also
    // show that the top level keeps the order of the records.
    std::vector<HallChannelRecord> records = {Channel(7000, u"特别", 1, 3), Channel(8000, u"游戏", 1, 3),
                                              Channel(1, u"热门频道", 1, 3, true, u"http://h/c1"),
                                              Channel(11, u"新人", 2, 1, true, u"http://h/c11"),
                                              Channel(111, u"深", 3, 11)};
    CChannelTreeModel tree;
    tree.Refill(static_cast<int>(records.size()), records.data(), Rules());
    ASSERT_EQ(tree.TopLevel().size(), 3u);
    EXPECT_EQ(tree.TopLevel()[0]->iconBase, 0);
    EXPECT_EQ(tree.TopLevel()[1]->iconBase, 6);
    const ChannelNode& hot = *tree.TopLevel()[2];
    EXPECT_EQ(hot.iconBase, 2);
    // Top-level channels have no image from the callback; -1 stands for none, and their look comes
    // from iconBase.
    EXPECT_EQ(hot.image, -1);
    EXPECT_TRUE(hot.hasCount);
    EXPECT_TRUE(hot.expanded) << "a top-level parent opens";
    EXPECT_EQ(hot.note, u"http://h/c1");
    EXPECT_EQ(hot.color, 0x123456u);
    const ChannelNode& newcomers = *hot.children[0];
    EXPECT_EQ(newcomers.image, 5) << "level 2 takes its image from the channel order";
    EXPECT_EQ(newcomers.data, CChannelTreeModel::EncodeId(11));
    EXPECT_FALSE(newcomers.expanded) << "only top-level parents open";
    // The third level gets a fixed 0. The callback would have answered 8 for channel 111, so it is
    // not used at this depth.
    EXPECT_EQ(newcomers.children[0]->image, 0);
    EXPECT_FALSE(newcomers.children[0]->hasCount);
}

TEST(ChannelTree, LooksASharedParentUpOnce)
{
    std::vector<HallChannelRecord> records = {Channel(1, u"x", 1, 3), Channel(2, u"y", 1, 3), Channel(11, u"a", 2, 1),
                                              Channel(12, u"b", 2, 1), Channel(21, u"c", 2, 2)};
    CChannelTreeModel tree;
    tree.Refill(static_cast<int>(records.size()), records.data(), Rules());
    EXPECT_EQ(Shape(tree.TopLevel()), "1(11,12),2(21)");
    // Three sub-channels need only two lookups: 11 finds parent 1, 12 follows with the same parent
    // and reuses it, and 21 has to look up 2. This depends on siblings standing next to each other
    // in the records.
    EXPECT_EQ(tree.ParentLookups(), 2);
}

TEST(ChannelTree, EncodesIdsAwayFromZero)
{
    // The ids include zero and a negative one, because encoded values are what the nodes carry as
    // data and 0 must stay free to mean none.
    for (LONG id : {0, 1, 8004, 0xFFFEEE, -5}) {
        EXPECT_NE(CChannelTreeModel::EncodeId(id), 0u) << id;
        EXPECT_EQ(CChannelTreeModel::DecodeId(CChannelTreeModel::EncodeId(id)), id);
    }
    // Empty data decodes to -256 and so cannot be mistaken for channel 0.
    EXPECT_EQ(CChannelTreeModel::DecodeId(0), -256);
}

TEST(ChannelTree, CardGameChannelsOpenTheirGame)
{
    EXPECT_EQ(CChannelTreeModel::CardGameOf(8004), 0);
    EXPECT_EQ(CChannelTreeModel::CardGameOf(5018), 1);
    // -1 means that the channel is no card game. 0 is a real game, so a caller has to compare with
    // -1 and not test for zero.
    EXPECT_EQ(CChannelTreeModel::CardGameOf(8000), -1);
}

TEST(ChannelTree, RoomListGroupComesFirst)
{
    std::vector<HallChannelRecord> records = {Channel(1, u"x", 1, 3)};
    CChannelTreeModel tree;
    tree.Refill(1, records.data(), Rules());
    // Called after Refill, yet the group lands in front of the channels already in the tree.
    tree.AddRoomListGroup();
    EXPECT_EQ(Shape(tree.TopLevel()), "16776941(16776942,16776940),1");
    const ChannelNode& group = *tree.TopLevel()[0];
    EXPECT_EQ(group.text, u"关注及最近去过的房间");
    EXPECT_EQ(group.children[0]->text, u"关注房间");
    EXPECT_EQ(group.children[0]->image, 12);
    EXPECT_EQ(group.children[1]->text, u"最近去过的房间");
    EXPECT_EQ(group.children[1]->image, 13);
    EXPECT_EQ(group.color, 0xA06214u);
    // An empty list leaves the group alone.
    tree.Refill(0, nullptr, Rules());
    // Refilling with no records and a null pointer is allowed, and adding the group again
    // afterwards leaves one group and not two.
    tree.AddRoomListGroup();
    EXPECT_EQ(Shape(tree.TopLevel()), "16776941(16776942,16776940)");
}

TEST(ChannelTree, CountsSumUpTheTreeButTheTopCountsChildrenOnly)
{
    // 1 counted (own 1000, never shown), 11 counted (own 5) with 111 counted
    // (own 7) and 112 not counted (own 50, ignored), 12 counted (own 3).
    std::vector<HallChannelRecord> records = {Channel(1, u"x", 1, 3, true), Channel(11, u"a", 2, 1, true),
                                              Channel(111, u"b", 3, 11, true), Channel(112, u"c", 3, 11, false),
                                              Channel(12, u"d", 2, 1, true)};
    std::map<LONG, LONG> online = {{1, 1000}, {11, 5}, {111, 7}, {112, 50}, {12, 3}};
    CChannelTreeModel tree;
    tree.Refill(static_cast<int>(records.size()), records.data(), Rules());
    // The callback is given a channel id and returns that channel's own online number; the tree
    // does the adding up.
    tree.UpdateCounts([&](LONG id) { return online[id]; });
    // The reference stays in use across both updates, which works because UpdateCounts changes the
    // nodes in place and does not rebuild them.
    const ChannelNode& top = *tree.TopLevel()[0];
    EXPECT_EQ(top.children[0]->children[0]->count, 7);
    // 5 of its own and 7 from channel 111 make 12; the 50 of channel 112 are left out because it
    // is not counted.
    EXPECT_EQ(top.children[0]->count, 12);
    EXPECT_EQ(top.children[1]->count, 3);
    // 12 and 3 from the children make 15. The channel's own 1000 is not added at the top level,
    // though it is at the levels below.
    EXPECT_EQ(top.count, 15);
    online[12] = 4; // a later poll replaces, never adds
    tree.UpdateCounts([&](LONG id) { return online[id]; });
    // 12 and 4 make 16. Adding onto the earlier sums would give a larger number.
    EXPECT_EQ(top.count, 16);
}

} // namespace
