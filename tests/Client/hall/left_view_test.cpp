// The hall's left pane in a test parent: the tree from the channel file, the
// file written from a new list, the search box and the tree's clicks.
#include "channel_file.h"
#include "global_data.h"
#include "model/channel_records.h"
#include "paths.h"
#include "room_search_rule.h"
#include "test_parent.h"
#include "ui_testing.h"
#include "wnd_left_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// Stands in for the hall and records what the pane asks of it, so a test can check both the calls
// that came and those that did not. It reports itself ready at all times.
class PaneOwner : public IHallPaneOwner {
public:
    bool IsHallReady() override { return true; }
    void OnTreeItemAction(HTREEITEM, DWORD_PTR data, const CString& text) override
    {
        // Tree items carry an encoded ID, so it is decoded here to compare with the plain channel
        // IDs.
        actions.push_back({CChannelTreeModel::DecodeId(data), text});
    }
    void OpenCardGame(int index) override { games.push_back(index); }
    void OpenRoomSearch(const CString& text) override { searches.push_back(text); }

    std::vector<std::pair<LONG, CString>> actions;
    std::vector<int> games;
    std::vector<CString> searches;
};

// The two channels with 1 as third argument appear at the top of the tree, and the others come
// below. Channel 8004 is the one whose click opens a game.
std::vector<HallChannelRecord> SampleChannels()
{
    return {Channel(1, u"热门频道", 1, 3, true, u"http://127.0.0.1:8080/hall/channel1.html"),
            Channel(101, u"新人推荐", 2, 1, true, u"http://127.0.0.1:8080/hall/channel101.html"),
            Channel(8004, u"斗地主", 2, 1),
            Channel(2, u"音乐频道", 1, 3, true, u"http://127.0.0.1:8080/hall/channel2.html"),
            Channel(201, u"流行金曲", 2, 2, true, u"http://127.0.0.1:8080/hall/channel201.html")};
}

// Follows siblings from the root only, so children are left out and the result does not depend on
// which items are expanded.
std::vector<CString> TopTexts(CLeftTreeCtrl& tree)
{
    std::vector<CString> texts;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item));
    return texts;
}

class LeftViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(CString(Utf8ToWide(OSTREL_PROGRAM_DIR)));
        // The process ID in the folder name keeps test programs running at the same time out of
        // each other's files.
        m_dir = std::filesystem::temp_directory_path() / ("left_view_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_file = CString((m_dir / "ChnlInfo.dat").u16string());
        g_SkinManager.CreateFonts();
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_dir);
        SetAppPathOverride(u"");
    }
    void Open(CWndLeftView& view)
    {
        // The path is set before Create so that the pane opens with this test's channel file and
        // not the program's own.
        view.m_channelFile = m_file;
        ASSERT_TRUE(view.Create(&m_parent, &m_owner));
        view.MoveWindow(0, 0, 231, 400);
        view.ShowWindow(SW_SHOW);
        uitest::Pump();
    }
    std::string FileBytes() const
    {
        std::string bytes;
        ReadFileBytes((m_dir / "ChnlInfo.dat").string(), bytes);
        return bytes;
    }

    std::filesystem::path m_dir;
    CString m_file;
    TestParent m_parent{CRect(20, 20, 300, 460)};
    PaneOwner m_owner;
};

// The group of room lists comes first even with saved channels, and holds the favourites followed
// by the recently visited rooms.
TEST_F(LeftViewTest, ShowsTheSavedChannelsBehindTheRoomLists)
{
    SaveChannelFile(m_file, SampleChannels());
    CWndLeftView view;
    Open(view);
    EXPECT_EQ(TopTexts(view.m_tree), (std::vector<CString>{u"关注及最近去过的房间", u"热门频道", u"音乐频道"}));
    HTREEITEM group = view.m_tree.GetRootItem();
    HTREEITEM favourites = view.m_tree.GetChildItem(group);
    EXPECT_EQ(view.m_tree.GetItemText(favourites), u"关注房间");
    EXPECT_EQ(view.m_tree.GetItemText(view.m_tree.GetNextSiblingItem(favourites)), u"最近去过的房间");
    EXPECT_EQ(view.GetItemNote(CChannelTreeModel::EncodeId(kFavouriteRoomsId)), GetAppPath() + u"Web\\room.htm")
        << "no favourites: the local page";
}

TEST_F(LeftViewTest, ADamagedFileGivesOnlyTheRoomLists)
{
    std::string bytes = SerializeChannelFile(SampleChannels());
    // Bytes 4 to 7 of the file hold the record size, which is 336. With 192 there the records
    // cannot be trusted to line up, and none of them is shown.
    const int32_t wrongSize = 192;
    std::memcpy(bytes.data() + 4, &wrongSize, 4);
    WriteFileAtomic((m_dir / "ChnlInfo.dat").string(), bytes);
    CWndLeftView view;
    Open(view);
    EXPECT_EQ(TopTexts(view.m_tree), std::vector<CString>{u"关注及最近去过的房间"});
}

TEST_F(LeftViewTest, ANewListIsShownAndSavedAndAnEmptyOneSavesNothing)
{
    CWndLeftView view;
    Open(view);
    const auto channels = SampleChannels();
    // A list can arrive in parts: this call hands over the records without showing them, and the
    // tree still has its one group. The call with TRUE as third argument then shows what was kept
    // and writes the file.
    view.SetChannels(static_cast<int>(channels.size()), channels.data(), FALSE, TRUE);
    EXPECT_EQ(TopTexts(view.m_tree).size(), 1u) << "kept, not shown yet";
    view.SetChannels(0, nullptr, TRUE, FALSE);
    EXPECT_EQ(TopTexts(view.m_tree).size(), 3u);
    const std::string saved = FileBytes();
    // The file is an 8-byte header and 336 bytes a record: five channels make 8 + 1680 = 1688.
    ASSERT_EQ(saved.size(), 8 + 336 * channels.size());
    // Records are stored just as they lie in memory, so a change to the struct's layout would
    // change the file format.
    EXPECT_EQ(std::memcmp(saved.data() + 8, channels.data(), 336 * channels.size()), 0);
    int32_t header[2];
    std::memcpy(header, saved.data(), 8);
    // The header holds the record count first, then the record size.
    EXPECT_EQ(header[0], 5);
    EXPECT_EQ(header[1], 336);

    // The kept list was used up by the previous showing, so finishing again with no records clears
    // the channels from the tree. The saved file must survive this.
    view.SetChannels(0, nullptr, TRUE, FALSE);
    EXPECT_EQ(TopTexts(view.m_tree), std::vector<CString>{u"关注及最近去过的房间"});
    EXPECT_EQ(FileBytes(), saved) << "nothing to write: the file stays";
}

TEST_F(LeftViewTest, OnlineCountsShowBesideTheChannels)
{
    SaveChannelFile(m_file, SampleChannels());
    CWndLeftView view;
    Open(view);
    g_GlobalData.SetOnlineCount({101, 12});
    g_GlobalData.SetOnlineCount({201, 25});
    view.UpdateOnlineCounts();
    HTREEITEM hot = view.m_tree.FindItemByData(CChannelTreeModel::EncodeId(1), 1);
    HTREEITEM newcomers = view.m_tree.FindItemByData(CChannelTreeModel::EncodeId(101), 2);
    ASSERT_TRUE(hot && newcomers);
    // Channel 1 has no count of its own here; its 12 comes from channel 101 beneath it.
    EXPECT_EQ(view.m_tree.RecordOf(hot)->m_nTag, 12);
    EXPECT_EQ(view.m_tree.RecordOf(newcomers)->m_nTag, 12);
    // The counts live in the global data and would otherwise reach later tests.
    g_GlobalData.ClearOnlineCounts();
}

TEST_F(LeftViewTest, SearchRefusesOneDigitAndPassesTheRestOn)
{
    CWndLeftView view;
    Open(view);
    CString shown;
    view.m_search.GetWindowText(shown);
    EXPECT_EQ(shown, kSearchPrompt);
    view.Search();
    EXPECT_TRUE(m_owner.searches.empty()) << "the prompt is not searched";
    // This message is what a click in the search box amounts to, and it clears the prompt so that
    // typing starts from empty text.
    view.SendMessage(WM_LEFT_SEARCH, 0, 0);
    view.m_search.GetWindowText(shown);
    EXPECT_EQ(shown, u"") << "a click empties the prompt";
    view.m_search.SetWindowText(u"7");
    view.Search();
    view.m_search.GetWindowText(shown);
    // The refusal is written into the search box in place of the digit. That "7" never reached the
    // owner is shown by the final list, which holds just the other two.
    EXPECT_EQ(shown, kSingleDigitRefused);
    view.m_search.SetWindowText(u"测试");
    view.Search();
    view.m_search.SetWindowText(u"77");
    view.Search();
    // Two digits are enough for a search, and other text passes as typed, in the order of the
    // calls.
    EXPECT_EQ(m_owner.searches, (std::vector<CString>{u"测试", u"77"}));
}

TEST_F(LeftViewTest, AClickOpensTheChannelOrItsGameButNotTheBlankBelow)
{
    SaveChannelFile(m_file, SampleChannels());
    CWndLeftView view;
    Open(view);
    auto clickOn = [&](LONG id) {
        HTREEITEM item = view.m_tree.FindItemByData(CChannelTreeModel::EncodeId(id), 3);
        ASSERT_TRUE(item) << id;
        CRect rc;
        // TRUE asks for the rectangle of the text alone, so the centre falls on the label and not
        // on the empty rest of the row.
        view.m_tree.GetItemRect(item, &rc, TRUE);
        uitest::Click(&view.m_tree, rc.CenterPoint());
    };
    clickOn(101);
    // The action may arrive after the click has returned, so messages are pumped until it does.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !m_owner.actions.empty(); }));
    EXPECT_EQ(m_owner.actions[0].first, 101);
    EXPECT_EQ(m_owner.actions[0].second, u"新人推荐");
    clickOn(8004);
    // The pane is 400 high and this point lies below the last item, so the click must add neither
    // an action nor a game.
    uitest::Click(&view.m_tree, CPoint(100, 380));
    uitest::Pump();
    // Channel 8004 opens a card game by its index, here 0, and takes no tree action, so the action
    // list still holds only channel 101.
    EXPECT_EQ(m_owner.games, std::vector<int>{0});
    EXPECT_EQ(m_owner.actions.size(), 1u);
    uitest::SaveScreenshot(&view, OSTREL_TEST_OUTPUT_DIR "left_view.png");
}

} // namespace
