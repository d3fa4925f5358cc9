/*
 * Writes small XML files into a temporary folder, loads them through CXmlReader and checks which
 * camera names IsCameraAccepted lets through. The reader holds the loaded document, a selection of
 * nodes and a current node. Load must succeed before SelectNodes can, and NextNode must step onto
 * a node before GetChildText has one to read from. The last two tests drive the reader alone,
 * through failed loads and from one end of a selection to the other.
 */
#include "camera_block_list.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CameraBlockList, BlocksCamerasWhoseNamesContainABlockName)
{
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::pair<const char16_t*, bool>> cameras; // name, accepted
    };
    // Matching is by substring and minds the case: the block name "USB" rejects "USB Video Device"
    // but lets "usb camera" pass. An empty block name is part of every string, which is why an
    // empty or absent name element rejects the camera.
    const Case cases[] = {
        {"a root without blocks", "<CameraSet/>", {{u"USB Video Device", true}}},
        {"a block by name part",
         "<CameraSet><block><name>USB</name></block></CameraSet>",
         {{u"USB Video Device", false}, {u"Integrated Camera", true}, {u"usb camera", true}}},
        {"any root name; other elements ignored",
         "<x><other><name>Integrated</name></other><block id='1'><name>Video</name><note>Camera</note></block></x>",
         {{u"USB Video Device", false}, {u"Integrated Camera", true}}},
        {"blocks deeper than the root's children are not read",
         "<CameraSet><group><block><name>USB</name></block></group></CameraSet>",
         {{u"USB Video Device", true}}},
        {"an empty name blocks every camera", "<CameraSet><block><name></name></block></CameraSet>",
         {{u"Integrated Camera", false}}},
        {"a block without a name blocks every camera", "<CameraSet><block/></CameraSet>",
         {{u"Integrated Camera", false}}},
        {"a name attribute is not read", "<CameraSet><block name=\"USB\"/></CameraSet>",
         {{u"Integrated Camera", false}}},
        {"the second block counts too",
         "<CameraSet><block><name>Virtual</name></block><block><name>USB</name></block></CameraSet>",
         {{u"USB Video Device", false}, {u"Virtual Cam", false}, {u"HD Webcam", true}}},
        {"names are compared as UTF-8, white space around the name left out",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CameraSet><block><name>\n  虚拟摄像头\n</name></block></CameraSet>",
         {{u"某某虚拟摄像头 2", false}, {u"USB 摄像头", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder and a reader of its own, so no document or selection carries
        // over from the case before.
        TempFolder folder;
        folder.write("CameraSet.xml", c.file);
        CXmlReader reader;
        ASSERT_TRUE(reader.Load(folder.wideFile("CameraSet.xml")));
        for (const auto& [camera, accepted] : c.cameras) {
            EXPECT_EQ(IsCameraAccepted(reader, camera), accepted) << WideToUtf8(camera);
            // The first call has already moved the reader through its selection. The same answer
            // here shows that a caller can test a list of cameras against one loaded reader.
            EXPECT_EQ(IsCameraAccepted(reader, camera), accepted) << "the selection runs again for each camera";
        }
    }
}

TEST(CameraBlockList, MissingOrBrokenFilesDoNotLoad)
{
    TempFolder folder;
    folder.write("broken.xml", "<CameraSet><block>");
    folder.write("empty.xml", "");
    CXmlReader reader;
    EXPECT_FALSE(reader.Load(folder.wideFile("missing.xml")));
    EXPECT_FALSE(reader.Load(folder.wideFile("broken.xml")));
    EXPECT_FALSE(reader.Load(folder.wideFile("empty.xml")));
    // With no document loaded, selecting and stepping report false and the text is empty, so a
    // caller that ignores a failed load finds no blocks.
    EXPECT_FALSE(reader.SelectNodes("block"));
    EXPECT_FALSE(reader.NextNode());
    EXPECT_EQ(reader.GetChildText("name"), "");
}

TEST(CameraBlockList, TheReaderStepsThroughItsSelectionAndRewinds)
{
    TempFolder folder;
    folder.write("a.xml", "<r><block><name>one</name></block><block><name>two</name></block></r>");
    CXmlReader reader;
    ASSERT_TRUE(reader.Load(folder.wideFile("a.xml")));
    // The unclosed bracket makes the query invalid. The failure leaves the document loaded, as the
    // next selection shows.
    EXPECT_FALSE(reader.SelectNodes("block[")) << "a broken query";
    ASSERT_TRUE(reader.SelectNodes("block"));
    ASSERT_TRUE(reader.NextNode());
    EXPECT_EQ(reader.GetChildText("name"), "one");
    ASSERT_TRUE(reader.NextNode());
    EXPECT_EQ(reader.GetChildText("name"), "two");
    EXPECT_FALSE(reader.NextNode());
    // Past the last node there is no current node, so the text is empty and not the "two" read
    // before.
    EXPECT_EQ(reader.GetChildText("name"), "");
    // Passing true goes back and steps onto the first node in one call; no further NextNode is
    // needed before reading.
    ASSERT_TRUE(reader.NextNode(true));
    EXPECT_EQ(reader.GetChildText("name"), "one");
    EXPECT_EQ(reader.GetChildText("missing"), "");
}
