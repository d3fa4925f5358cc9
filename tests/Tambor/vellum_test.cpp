// The skin library: the component skins of the default skin file, what a
// missing file or name gives, marks drawn from their strip, and the
// off-screen DC.
#include "camera_block_list.h"
#include "recording_wnd.h"
#include "tambor_test_skin.h"
#include "ui_testing.h"
#include "vellum.h"

#include <gtest/gtest.h>

namespace {

// Checks the skin library from file to screen: a context loads the skin file, hands out a record
// per component, and controls given such a record draw from its picture strip. Lookups that fail
// have to give an empty record, and a control given an unusable record has to stay plain but
// working. The tests run on a copy of the default skin, which has to stay in place while the
// context and the controls use it. The last test covers the off-screen DC alone.
constexpr int IDC_MARK = 1008, IDC_PUSH = 1012;

TEST(VellumSkin, TheDefaultSkinGivesTheFourComponentsAPictureStrip)
{
    ProgramFolder folder;
    CSkinConfContext skin;
    // The file is named with another letter case than the folder on disk.
    ASSERT_TRUE(skin.LoadSkin(folder.Path() + u"NewSkinres\\Valquor.xml", folder.Path()));
    struct Case {
        const char16_t* name;
        int rows;
    };
    // The strips stack one picture per state: four rows for the push and combo buttons, eight for
    // the radio and check marks, which need a set for each checked state.
    const Case cases[] = {{u"CommonMinBut", 4}, {u"CommonRadio", 8}, {u"CommonCheck", 8}, {u"ComboBoxBtn", 4}};
    for (const Case& c : cases) {
        SkinComponentConf conf;
        EXPECT_TRUE(skin.GetComponentSkinConf(0, 2, c.name, &conf));
        EXPECT_EQ(conf.rows, c.rows);
        EXPECT_TRUE(FileExists(conf.picture));
        HBITMAP strip = static_cast<HBITMAP>(LoadImageW(nullptr, conf.picture, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_NE(strip, nullptr);
        BITMAP bm{};
        GetObjectW(strip, sizeof bm, &bm);
        // Each row has to be a whole number of pixels high, or the states would be cut out of the
        // strip unevenly.
        EXPECT_EQ(bm.bmHeight % c.rows, 0);
        DeleteObject(strip);
    }
}

TEST(VellumSkin, TheDefaultCameraBlockListLoadsAndBlocksNoCamera)
{
    ProgramFolder folder;
    CXmlReader blocks;
    ASSERT_TRUE(blocks.Load(folder.Path() + u"NewSkinres\\CameraSet.xml"));
    EXPECT_TRUE(IsCameraAccepted(blocks, u"USB2.0 Camera"));
}

TEST(VellumSkin, AMissingFileNameOrTypeLeavesTheRecordEmpty)
{
    ProgramFolder folder;
    CSkinConfContext skin;
    EXPECT_FALSE(skin.LoadSkin(folder.Path() + u"NewSkinres\\Missing.xml", folder.Path()));
    SkinComponentConf conf;
    // Filled beforehand to show that a failed lookup clears the record instead of leaving old
    // values in it.
    conf.picture = u"left over";
    EXPECT_FALSE(skin.GetComponentSkinConf(0, 2, u"CommonMinBut", &conf));
    EXPECT_TRUE(conf.IsEmpty());

    // The same context can load a good file after a failed one. The lookups below each get one
    // thing wrong: first the name, then the type.
    ASSERT_TRUE(skin.LoadSkin(folder.Path() + u"NewSkinres\\Valquor.xml", folder.Path()));
    EXPECT_FALSE(skin.GetComponentSkinConf(0, 2, u"NoSuchPart", &conf));
    EXPECT_TRUE(conf.IsEmpty());
    EXPECT_FALSE(skin.GetComponentSkinConf(0, 1, u"CommonMinBut", &conf));
    EXPECT_TRUE(conf.IsEmpty());
}

class VellumControls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_skin.LoadSkin(m_folder.Path() + u"NewSkinres\\Valquor.xml", m_folder.Path())); }

    SkinComponentConf Conf(const char16_t* name)
    {
        SkinComponentConf conf;
        m_skin.GetComponentSkinConf(0, 2, name, &conf);
        return conf;
    }

    // The folder is declared before the skin and the parent, so it exists when SetUp loads from it
    // and is deleted after both are gone.
    ProgramFolder m_folder;
    CSkinConfContext m_skin;
    uitest::RecordingWnd m_parent{CRect(20, 20, 320, 120)};
};

TEST_F(VellumControls, ACheckBoxDrawsItsMarkFromTheStripAndKeepsItsBehaviour)
{
    CUIButtonTemplate box;
    ASSERT_TRUE(box.ApplySkinConf(Conf(u"CommonCheck"), RGB(255, 255, 255)));
    ASSERT_TRUE(box.Create(u"加强", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 65, 30), &m_parent, IDC_MARK));
    box.SetHaveText(TRUE, 33);
    uitest::Pump();
    // The mark is centred before the text inset: (33 - 14) / 2 = 9.
    const CPoint mark(9 + 7, 10);
    // Read before the click for comparison, at x = 9 + 7 = 16, the middle of the 14 pixel wide
    // mark.
    COLORREF unchecked = uitest::BackingPixel(&box, mark.x, mark.y);
    uitest::Click(&box, CPoint(40, 10));
    uitest::Pump();
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    ASSERT_EQ(m_parent.commands.size(), 1u);
    EXPECT_EQ(m_parent.commands[0], MAKEWPARAM(IDC_MARK, BN_CLICKED));
    box.Invalidate();
    EXPECT_TRUE(uitest::PumpUntil([&] { return uitest::BackingPixel(&box, mark.x, mark.y) != unchecked; }));
    // Of the eight rows, numbers 4 to 7 are the checked ones.
    EXPECT_GE(box.ChooseRow(), 4);
    box.DestroyWindow();
}

TEST_F(VellumControls, AnEmptyRecordLeavesThePlainControl)
{
    CUINoRegularButtonTemplate button;
    EXPECT_FALSE(button.ApplySkinConf(SkinComponentConf(), RGB(255, 255, 255)));
    ASSERT_TRUE(button.Create(u"关 闭", WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 32), &m_parent, IDC_PUSH));
    EXPECT_FALSE(button.IsSkinned());
    uitest::Click(&button, CPoint(30, 10));
    uitest::Pump();
    ASSERT_EQ(m_parent.commands.size(), 1u);

    // Here the record itself is found but its picture is not on disk, which has to be refused just
    // like an empty record.
    SkinComponentConf missingPicture = Conf(u"CommonMinBut");
    missingPicture.picture = m_folder.Path() + u"NewSkinRes\\Component\\gone.bmp";
    CUINoRegularButtonTemplate other;
    EXPECT_FALSE(other.ApplySkinConf(missingPicture, RGB(255, 255, 255)));
    EXPECT_FALSE(other.IsSkinned());
}

TEST(VellumMemDC, DrawsInTheTargetsCoordinatesAndCopiesWhenItGoes)
{
    CMemoryDC target;
    ASSERT_TRUE(target.Create(nullptr, 40, 30, FALSE));
    target.FillSolidRect(0, 0, 40, 30, RGB(0, 0, 0));
    {
        // Covers x 10 to 29 and y 5 to 24 of the target. The drawing calls use the target's own
        // coordinates, not ones relative to this corner.
        CMemDC off(&target, CRect(10, 5, 30, 25));
        off.FillSolidRect(10, 5, 20, 20, RGB(0, 200, 0));
        off.FillSolidRect(12, 7, 2, 2, RGB(200, 0, 0));
        // Still black: nothing reaches the target until the off-screen DC is destroyed at the end
        // of the block.
        EXPECT_EQ(target.GetPixel(15, 15), RGB(0, 0, 0));
    }
    EXPECT_EQ(target.GetPixel(15, 15), RGB(0, 200, 0));
    EXPECT_EQ(target.GetPixel(12, 7), RGB(200, 0, 0));
    // Pixels 9 and 30 lie just outside the rectangle on either side, so the copy must not touch
    // them.
    EXPECT_EQ(target.GetPixel(9, 15), RGB(0, 0, 0));
    EXPECT_EQ(target.GetPixel(30, 15), RGB(0, 0, 0));
}

} // namespace
