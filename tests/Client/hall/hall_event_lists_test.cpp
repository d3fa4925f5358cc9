/*
 * Checks the rules that decide which events, packages and activities must be fetched, and the
 * parsers that supply their lists. Received records are compared with known ones by ID and time,
 * and the tests feed both sides from small records, XML text or raw bytes built in memory. Further
 * tests cover the filter on prop IDs, the activity link and the XML written for events. The
 * download gate is tested with two gate objects in a runtime folder of its own, where the second
 * can begin only after the first has ended.
 */
#include "cstring_print.h"
#include "event_download_gate.h"
#include "hall_event_lists.h"
#include "scoped_runtime_folder.h"
#include "xml_catalogues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

EventRecord Event(LONG id, LONG time, const char16_t* pic = u"p.gif")
{
    // The braces zero the whole record, so fields that are not set here compare as 0 or as empty
    // text.
    EventRecord event{};
    event.ID = id;
    event.ModifyTime = time;
    WideCopy(event.PICPATH, std::size(event.PICPATH), pic);
    return event;
}

// Event 1 matches in ID and time and is skipped, event 2 moved from 200 to 201, and event 3 is
// unknown. The items keep the order of the received list.
TEST(EventLists, OnlyNewOrReTimedEventsAreFetched)
{
    std::vector<EventRecord> loaded{Event(1, 100), Event(2, 200)};
    std::vector<EventRecord> received{Event(1, 100), Event(2, 201, u"two.gif"), Event(3, 300, u"three.gif")};
    std::vector<EventDownloadItem> items = EventDownloadsNeeded(received, loaded);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(CString(items[0].picPath), CString(u"two.gif"));
    EXPECT_EQ(CString(items[1].picPath), CString(u"three.gif"));
    EXPECT_TRUE(EventDownloadsNeeded(loaded, loaded).empty());
}

TEST(EventLists, StreamRecordsAreConvertedAndCut)
{
    // The offsets used below follow from the field widths: the ID takes 4 bytes, the name 32 (4 to
    // 36), and three paths 64 each (36, 100 and 164), which puts the time at 228. The second
    // record stays all zeros.
    std::string bytes(2 * kStreamEventBytes, '\0');
    auto put = [&](size_t at, const std::string& text) { std::memcpy(bytes.data() + at, text.data(), text.size()); };
    int32_t id = 7, time = 99;
    std::memcpy(bytes.data(), &id, 4);
    put(4, "\xBB\xEE\xB6\xAF"); // "活动" in the ANSI code page
    put(36, std::string(64, 'a')); // fills its field with no terminator
    put(100, "room.gif");
    put(164, "f.swf");
    std::memcpy(bytes.data() + 228, &time, 4);
    auto events = EventRecordsFromStream(2, reinterpret_cast<const BYTE*>(bytes.data()));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].ID, 7);
    EXPECT_EQ(CString(events[0].Name), CString(u"活动"));
    // The field is full, so reading must stop at its 64 bytes; otherwise "room.gif" from the next
    // field would run on into this path.
    EXPECT_EQ(CString(events[0].PICPATH), CString(u'a', 64));
    EXPECT_EQ(CString(events[0].ROOMPICPATH), CString(u"room.gif"));
    EXPECT_EQ(CString(events[0].SWFPATH), CString(u"f.swf"));
    EXPECT_EQ(events[0].ModifyTime, 99);
    EXPECT_EQ(events[1].ID, 0);
}

TEST(PropIds, Id1066NeverEntersTheList)
{
    auto kept = KeptPropIds({{1, 10}, {1066, 5}, {2, 20}});
    EXPECT_EQ(kept, (std::vector<std::pair<LONG, LONG>>{{1, 10}, {2, 20}}));
}

TEST(Packages, PicturesAreFetchedForMissingFilesAndNewOrReTimedPackages)
{
    const std::string xml = "<?xml version=\"1.0\"?><body><PacageInfo><Prop ID=\"5\" LastTime=\"1000\"/>"
                            "<Prop ID=\"6\" LastTime=\"2000\"/></PacageInfo></body>";
    auto known = ReadKnownPackages(xml);
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[1].lastTime, 2000);
    PackageRecord five{}, six{}, seven{};
    five.packageId = 5, five.modifyTime = 1000;
    six.packageId = 6, six.modifyTime = 2000;
    seven.packageId = 7;
    // Both packages are known with the same times. One second more on package 6, or the unknown
    // package 7, is enough for a fetch.
    EXPECT_FALSE(PackageDownloadNeeded(true, known, {five, six}));
    six.modifyTime = 2001;
    EXPECT_TRUE(PackageDownloadNeeded(true, known, {five, six}));
    EXPECT_TRUE(PackageDownloadNeeded(true, known, {seven}));
    // With the first argument false an empty known list means a fetch; with it true, the same
    // empty list means none, even for a package not in it.
    EXPECT_TRUE(PackageDownloadNeeded(false, {}, {five}));
    EXPECT_FALSE(PackageDownloadNeeded(true, {}, {seven})); // a file without entries
    EXPECT_TRUE(ReadKnownPackages("not xml").empty());
}

TEST(Activity, TheLinkReplacesOnlyItsNumber)
{
    EXPECT_EQ(ActivityPageLink(u"http://h/act?id=%d", 12), CString(u"http://h/act?id=12"));
    // Other "%" in the setting are the page's, never read as formats.
    EXPECT_EQ(ActivityPageLink(u"http://h/a%20b?x=%s&id=%d", 3), CString(u"http://h/a%20b?x=%s&id=3"));
    // A link without "%d" comes back unchanged and the number is dropped.
    EXPECT_EQ(ActivityPageLink(u"http://h/act", 3), CString(u"http://h/act"));
}

TEST(Activity, NumberListsAndWhenToFetch)
{
    // An empty place between two commas counts as 0, but a trailing comma adds no number.
    EXPECT_EQ(ParseNumberList("1,2,,3", 128), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(ParseNumberList("4,", 128), (std::vector<int>{4}));
    EXPECT_TRUE(ParseNumberList("", 128).empty());
    ActivityRecord activity{};
    activity.createTime = 77;
    // With the file present, the time equal and the activity inactive there is nothing to fetch.
    // Each check below changes one of these three and turns the answer to true.
    EXPECT_FALSE(ActivityDownloadNeeded(true, 77, activity));
    activity.isActive = 1;
    EXPECT_TRUE(ActivityDownloadNeeded(true, 77, activity));
    activity.isActive = 0;
    EXPECT_TRUE(ActivityDownloadNeeded(true, 76, activity));
    EXPECT_TRUE(ActivityDownloadNeeded(false, 77, activity));
}

TEST(EventDownloadGate, ASecondClientSkipsAndTheMutexIsClosedOnce)
{
    ScopedRuntimeFolder runtime;
    CEventDownloadGate first, second;
    ASSERT_TRUE(first.Begin());
    EXPECT_FALSE(second.Begin());
    EXPECT_FALSE(second.IsHeld());
    // Ending a gate that is not held must not release the other one's hold, which the next line
    // confirms.
    second.End(); // nothing to close
    EXPECT_TRUE(first.IsHeld());
    first.End();
    // A repeated End must do no harm, and the gate must then be free for the second client.
    first.End();
    EXPECT_TRUE(second.Begin());
}

} // namespace

namespace {

// Writing and parsing are checked as a pair, so a change to one side's element or attribute names
// shows up here.
TEST(EventFiles, TheEventListReadsBackWhatTheClientWrites)
{
    std::vector<EventRecord> events{Event(4, 40, u"四.gif"), Event(5, 50)};
    std::vector<EventRecord> back = ParseEventList(EventListXml(events));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].ID, 4);
    EXPECT_EQ(back[0].ModifyTime, 40);
    EXPECT_EQ(CString(back[0].PICPATH), CString(u"四.gif"));
    EXPECT_TRUE(ParseEventList("").empty());
}

// Users are gathered across EVENT elements in document order, and a sibling with another tag is
// passed over. Broken XML gives an empty list.
TEST(EventFiles, EventUsersComeFromEveryEvent)
{
    const std::string xml = "<?xml version=\"1.0\"?><root><EVENT><EVENTUSER ID=\"7\" HAVELOGO=\"1\" "
                            "LOGOURL=\"Event/7.gif\" NAME=\"春节\" HAVEPIC=\"0\" PICURL=\"\"/></EVENT>"
                            "<EVENT><EVENTUSER ID=\"8\" HAVELOGO=\"0\"/><OTHER ID=\"9\"/></EVENT></root>";
    auto users = ParseEventUsers(xml);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].ID, 7);
    EXPECT_EQ(CString(users[0].NAME), CString(u"春节"));
    EXPECT_EQ(CString(users[0].LOGOURL), CString(u"Event/7.gif"));
    EXPECT_EQ(users[1].HAVELOGO, 0);
    EXPECT_TRUE(ParseEventUsers("<broken").empty());
}

} // namespace
