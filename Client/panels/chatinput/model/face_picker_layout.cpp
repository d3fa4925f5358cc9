/*
 * Computes the emoticon picker's geometry and answers which face lies under a point. The
 * constructor fixes columns and rows from the largest category, and the window, hit-test and
 * preview methods build on those numbers. HitTest knows only the grid; FaceUnder then asks FaceAt,
 * because a smaller category leaves cells empty. The catalogue is held by reference, so it must
 * outlive the layout, and the grid is not recomputed if it changes. The free functions at the end
 * give the rank refusals and the category captions.
 */
#include "face_picker_layout.h"

#include "chat_input_ranks.h"
#include "format_text.h"
#include "settings_files.h"

#include <algorithm>

namespace {

constexpr int kFullRow = 11;
constexpr int kGridTop = 20;
constexpr int kPictureLeft = 3, kPictureTop = 28;

RECT MakeRect(int left, int top, int width, int height)
{
    return RECT{left, top, left + width, top + height};
}

} // namespace

CFacePickerLayout::CFacePickerLayout(const FaceCatalogue& faces) : m_faces(faces)
{
    for (const auto& category : faces)
        m_largest = std::max(m_largest, static_cast<int>(category.size()));
    // Up to 10 faces make one row just as wide as needed. Beyond that rows are 11 wide and rounded
    // up: 11 faces give 1 row, 12 give 2.
    if (m_largest <= 10) {
        m_columns = m_largest;
        m_rows = 1;
    } else {
        m_columns = kFullRow;
        m_rows = (m_largest - 1) / kFullRow + 1;
    }
}

const FaceEntry* CFacePickerLayout::FaceAt(int category, int index) const
{
    if (category < 0 || category >= CategoryCount() || index < 0)
        return nullptr;
    const auto& faces = m_faces[category];
    return index < static_cast<int>(faces.size()) ? &faces[index] : nullptr;
}

RECT CFacePickerLayout::WindowRect(int anchorLeft, int anchorTop) const
{
    // For 2 rows the grid is 60 high, so the window starts 84 above the anchor and is 85 high; its
    // bottom lies one pixel below the anchor.
    const int gridHeight = kPitchY * m_rows;
    return MakeRect(anchorLeft, anchorTop - gridHeight - 24, kPitchX * m_columns, gridHeight + 25);
}

RECT CFacePickerLayout::CategoryButtonRect(int category) const
{
    return MakeRect(7 + 45 * category, 2, 45, 20);
}

int CFacePickerLayout::CategoryOfButton(UINT controlId) const
{
    // The range is checked before subtracting, since the ids are unsigned and a smaller one would
    // wrap round.
    if (controlId < kFirstCategoryButton || controlId > kLastSwitchingButton)
        return -1;
    const int category = static_cast<int>(controlId - kFirstCategoryButton);
    return category < CategoryCount() ? category : -1;
}

int CFacePickerLayout::HitTest(POINT point) const
{
    // An empty grid has no cell to name, and the modulo below needs at least one column.
    if (m_columns == 0)
        return -1;
    if (point.x <= 1 || point.x >= kPitchX * m_columns - 1 || point.y <= 21 ||
        point.y >= kPitchY * m_rows + 19)
        return -1;
    // With 11 columns, the point (65, 55) is in row (55 - 20) / 30 = 1 and column 65 / 30 = 2,
    // which gives index 13.
    return ((point.y - kGridTop) / kPitchY) * m_columns + (point.x / kPitchX) % m_columns;
}

int CFacePickerLayout::FaceUnder(POINT point, int category) const
{
    const int index = HitTest(point);
    return FaceAt(category, index) ? index : -1;
}

RECT CFacePickerLayout::HighlightRect(int index) const
{
    const int columns = std::max(m_columns, 1);
    const int column = index % columns, row = index / columns;
    return MakeRect(column * kPitchX + 2, row * kPitchY + 27, kCellWidth + 2, kCellHeight + 2);
}

RECT CFacePickerLayout::PictureRect(int index, int width, int height) const
{
    // Dividing by the full row also suits narrower grids, because they have a single row and no
    // index above 9.
    const int column = index % kFullRow, row = index / kFullRow;
    if (width > kCellWidth || height > kCellHeight)
        return MakeRect(column * kPitchX + kPictureLeft, row * kPitchY + kPictureTop, kCellWidth, kCellHeight);
    // A 15 by 20 picture in cell 0 is drawn at left 5 + 3 = 8 and top 2 + 28 = 30.
    return MakeRect(column * kPitchX + (kCellWidth - width) / 2 + kPictureLeft,
                    row * kPitchY + (kCellHeight - height) / 2 + kPictureTop, width, height);
}

FacePreviewPlacement CFacePickerLayout::PreviewPlacement(int index, int category) const
{
    const int gridWidth = kPitchX * m_columns;
    const bool small = category == 0;
    // Columns 0 to 4 put the preview at the right edge, the others at the left. In a grid 330 wide
    // the right-hand frame runs from 240 to 329.
    if (index % kFullRow < 5) {
        return {MakeRect(gridWidth - 90, 25, 89, 90), MakeRect(gridWidth - 90, 25, 89, 90),
                small ? MakeRect(gridWidth - 60, 50, 30, 30) : MakeRect(gridWidth - 89, 26, 87, 88)};
    }
    return {MakeRect(1, 25, 89, 90), MakeRect(1, 25, 90, 90),
            small ? MakeRect(30, 50, 30, 30) : MakeRect(1, 26, 88, 88)};
}

std::pair<int, int> CFacePickerLayout::TabLineGap(int category) const
{
    // Category 0 has a shorter gap of its own; the formula starts with category 1, at 57 to 127.
    if (category == 0)
        return {7, 57};
    return {70 * category - 13, 70 * category + 57};
}

CString FacePickRefusal(int category, DWORD role, DWORD badge)
{
    if (category <= 0)
        return {};
    if (category <= 2)
        return HasMemberEmoticons(role, badge) ? CString() : CString(u"对不起只有vip用户,房主和主持才能使用此表情，立即成为vip！");
    return HasCrownEmoticons(role, badge) ? CString()
                                          : CString(u"对不起，只有冠用户,房主,高级主持才能使用此表情，立即成为高级vip！");
}

std::vector<CString> LoadFaceCategoryNames(int categoryCount)
{
    std::vector<CString> names;
    for (int i = 0; i < categoryCount; ++i) {
        // Sections count from 1 while categories count from 0, so names[0] comes from Category_1.
        const CString section(FormatText(u"Category_%d", i + 1));
        names.push_back(CSettingsFiles::GetIniString(u"Face\\Face.ini", section, u"NAME", u""));
    }
    return names;
}
