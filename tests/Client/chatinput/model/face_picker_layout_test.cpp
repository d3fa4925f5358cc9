/*
 * Checks the geometry of the emoticon picker, the ranks that may use its categories, and the
 * reading of category names from disk. A layout is made from a catalogue and sizes one grid for
 * all categories by the largest of them; points are then mapped to a cell index, and that index to
 * a face only if the chosen category has that many. Throughout, -1 means no cell, face or
 * category.
 */
#include "chat_tool_bar_rules.h"
#include "cstring_print.h"
#include "face_picker_layout.h"
#include "paths.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Only the number of faces matters to these tests, so the entries stay at their defaults.
FaceCatalogue CatalogueOfSizes(std::initializer_list<int> sizes)
{
    FaceCatalogue faces;
    for (int size : sizes)
        faces.emplace_back(size, FaceEntry{});
    return faces;
}

TEST(FacePickerLayout, GridSizedByTheLargestCategory)
{
    struct Case {
        std::initializer_list<int> sizes;
        int columns, rows;
        RECT window; // anchored at (100, 400)
    };
    // Cells are 30 wide and high, with at most 11 in a row. For 23 faces that makes 3 rows, so the
    // window is 330 wide and 3 * 30 + 25 = 115 high, ending one below the anchor at 401. An empty
    // catalogue keeps one row but has no width.
    const Case cases[] = {
        {{10}, 10, 1, {100, 346, 400, 401}},
        {{11}, 11, 1, {100, 346, 430, 401}},
        {{4, 23, 7}, 11, 3, {100, 286, 430, 401}},
        {{}, 0, 1, {100, 346, 100, 401}},
    };
    for (const Case& c : cases) {
        const FaceCatalogue faces = CatalogueOfSizes(c.sizes);
        const CFacePickerLayout layout(faces);
        EXPECT_EQ(layout.Columns(), c.columns);
        EXPECT_EQ(layout.Rows(), c.rows);
        const RECT window = layout.WindowRect(100, 400);
        EXPECT_EQ(window.left, c.window.left);
        EXPECT_EQ(window.top, c.window.top);
        EXPECT_EQ(window.right, c.window.right);
        EXPECT_EQ(window.bottom, c.window.bottom);
    }
}

TEST(FacePickerLayout, HitTestNamesTheCellUnderThePoint)
{
    const FaceCatalogue faces = CatalogueOfSizes({23, 5});
    const CFacePickerLayout layout(faces); // 11 x 3, 330 x 90 grid
    struct Case {
        POINT point;
        int index;
        int faceOfSecondCategory;
    };
    // The column is x / 30 and the row (y - 20) / 30, so (65, 55) is column 2 of row 1, cell 11 +
    // 2 = 13. The outermost pixels do not count: x hits from 2 to 328 and y from 22 to 108. The
    // second category has five faces, so cells from 5 on give -1 there.
    const Case cases[] = {
        {{2, 22}, 0, 0},
        {{29, 49}, 0, 0},
        {{30, 49}, 1, 1},
        {{65, 55}, 13, -1},
        {{328, 108}, 32, -1},
        {{1, 30}, -1, -1},
        {{329, 30}, -1, -1},
        {{50, 21}, -1, -1},
        {{50, 109}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.HitTest(c.point), c.index) << c.point.x << "," << c.point.y;
        EXPECT_EQ(layout.FaceUnder(c.point, 1), c.faceOfSecondCategory) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(layout.FaceUnder({328, 108}, 0), -1); // past the 23rd face
    EXPECT_EQ(layout.FaceUnder({300, 60}, 0), 21);
    const FaceCatalogue none;
    // With no columns there is no cell to hit, even at a point within the first row's height.
    EXPECT_EQ(CFacePickerLayout(none).HitTest({10, 30}), -1);
}

TEST(FacePickerLayout, PicturesStretchedWhenLargerElseCentred)
{
    const FaceCatalogue faces = CatalogueOfSizes({23});
    const CFacePickerLayout layout(faces);
    // Cell 12 is column 1 of row 1, and its picture box is 25 by 25 from (33, 58). A width of 40
    // is too large, so both sides are stretched to 25.
    const RECT large = layout.PictureRect(12, 40, 20);
    EXPECT_EQ(large.left, 33);
    EXPECT_EQ(large.top, 58);
    EXPECT_EQ(large.right - large.left, 25);
    EXPECT_EQ(large.bottom - large.top, 25);
    // A 19 by 20 picture keeps its size and is centred: 33 + 6 / 2 = 36 and 58 + 5 / 2 = 60,
    // rounded down.
    const RECT small = layout.PictureRect(12, 19, 20);
    EXPECT_EQ(small.left, 36);
    EXPECT_EQ(small.top, 60);
    EXPECT_EQ(small.right - small.left, 19);
}

TEST(FacePickerLayout, PreviewOppositeTheFaceSmallInTheFirstCategory)
{
    const FaceCatalogue faces = CatalogueOfSizes({23});
    const CFacePickerLayout layout(faces); // grid 330 wide
    // Face 4 is in column 4, left of the middle, so the preview goes to the right and ends at 241
    // + 87 = 328.
    const RECT rightLarge = layout.PreviewPlacement(4, 1).preview;
    EXPECT_EQ(rightLarge.left, 241);
    EXPECT_EQ(rightLarge.right - rightLarge.left, 87);
    EXPECT_EQ(rightLarge.bottom - rightLarge.top, 88);
    EXPECT_EQ(layout.PreviewPlacement(4, 0).preview.left, 270);
    // Face 16 is in column 5, the middle one of 11, which already counts as the right side.
    const FacePreviewPlacement left = layout.PreviewPlacement(16, 1);
    EXPECT_EQ(left.frame.left, 1);
    EXPECT_EQ(left.preview.right - left.preview.left, 88);
    EXPECT_EQ(layout.PreviewPlacement(16, 0).preview.left, 30);
}

TEST(FacePickerLayout, OnlyTheFirstSevenButtonsSwitch)
{
    const FaceCatalogue faces = CatalogueOfSizes({1, 1, 1, 1, 1, 1, 1, 1, 1});
    const CFacePickerLayout layout(faces);
    EXPECT_EQ(layout.CategoryOfButton(1002), 0);
    EXPECT_EQ(layout.CategoryOfButton(1008), 6);
    // Button 1009 would be category 7, which exists among these nine, but it is refused all the
    // same.
    EXPECT_EQ(layout.CategoryOfButton(1009), -1);
    EXPECT_EQ(layout.CategoryOfButton(1001), -1);
    const FaceCatalogue two = CatalogueOfSizes({1, 1});
    // Button 1004 means category 2, and this catalogue only has 0 and 1.
    EXPECT_EQ(CFacePickerLayout(two).CategoryOfButton(1004), -1);
}

TEST(FacePickerRefusal, CategoriesByRank)
{
    constexpr const char16_t* kMember = u"对不起只有vip用户,房主和主持才能使用此表情，立即成为vip！";
    constexpr const char16_t* kCrown = u"对不起，只有冠用户,房主,高级主持才能使用此表情，立即成为高级vip！";
    struct Case {
        int category;
        DWORD role;
        DWORD badge;
        const char16_t* refusal; // null: allowed
    };
    // An empty refusal means the face may be used. Role 0x2 opens category 1 but not 3, and a
    // badge of 0x4 opens category 1 with no role at all.
    const Case cases[] = {
        {0, 0, 0, nullptr},
        {1, 0, 0, kMember},
        {2, 0, 0, kMember},
        {1, 0x2, 0, nullptr},       // VIP 1
        {2, 0x8, 0, kMember},       // a room manager alone
        {1, 0, 0x4, nullptr},       // an event badge
        {3, 0x2, 0, kCrown},
        {4, 0x100, 0, kCrown},      // VIP 2
        {3, 0x200, 0, nullptr},     // VIP 3
        {3, 0x20, 0, nullptr},      // the seller
    };
    for (const Case& c : cases) {
        const CString refusal = FacePickRefusal(c.category, c.role, c.badge);
        EXPECT_EQ(refusal, CString(c.refusal ? c.refusal : u"")) << c.category << " " << c.role;
    }
}

TEST(FacePickerCategories, NamesComeFromTheCatalogueFile)
{
    TempFolder folder;
    std::string face = folder.path() + "Face";
    // The loader is given this folder as its application path and finds Face/Face.ini below it.
    ASSERT_EQ(mkdir(face.c_str(), 0755), 0);
    // UTF-16 with its byte-order mark, as the shipped catalogue.
    const std::u16string text = u"\xFEFF[Category_1]\r\nID=1\r\nNAME=默认\r\n[Category_2]\r\nID=2\r\nNAME=符号\r\n";
    // The length is in bytes, two for each UTF-16 unit. The stream is a temporary, so the file is
    // flushed and closed at the end of this statement, before it is read.
    std::ofstream(face + "/Face.ini", std::ios::binary)
        .write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
    SetAppPathOverride(CString(Utf8ToWide(folder.path())));
    const std::vector<CString> names = LoadFaceCategoryNames(3);
    // Reset before the assertions, since a failing ASSERT leaves the test at once and the override
    // would stay set for later tests.
    SetAppPathOverride(CString());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], CString(u"默认"));
    EXPECT_EQ(names[1], CString(u"符号"));
    // Three names were asked for and the file has two; the missing one comes back empty, so
    // positions still match categories.
    EXPECT_TRUE(names[2].IsEmpty());
}

} // namespace
