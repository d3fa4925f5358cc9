// The emoticon picker's grid over the face catalogue: its size from the
// largest category, where it sits above its anchor, which cell a point
// names, where pictures, highlights and the preview go, and which ranks may
// pick from a category.
#pragma once

#include "catalogue_records.h"
#include "cstring.h"
#include "wintypes.h"

#include <vector>

using FaceCatalogue = std::vector<std::vector<FaceEntry>>;

struct FacePreviewPlacement {
    RECT frame;   // the white frame behind the preview
    RECT border;  // the 3-D rectangle around it
    RECT preview; // the animated picture
};

class CFacePickerLayout {
public:
    static constexpr int kCellWidth = 25, kCellHeight = 25;
    static constexpr int kPitchX = kCellWidth + 5, kPitchY = kCellHeight + 5;
    static constexpr UINT kFirstCategoryButton = 1002, kLastSwitchingButton = 1008;

    explicit CFacePickerLayout(const FaceCatalogue& faces);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int LargestCategory() const { return m_largest; }
    int CategoryCount() const { return static_cast<int>(m_faces.size()); }
    // The face at an index of a category; null when there is none.
    const FaceEntry* FaceAt(int category, int index) const;

    // The window, in screen coordinates, just above the anchor point.
    RECT WindowRect(int anchorLeft, int anchorTop) const;
    RECT CategoryButtonRect(int category) const;
    // The category a button switches to; -1 for buttons past the seventh and
    // for ids that name no category.
    int CategoryOfButton(UINT controlId) const;
    // The cell index under a client point, -1 outside the grid.
    int HitTest(POINT point) const;
    // The cell index under a point when it names a face of the category.
    int FaceUnder(POINT point, int category) const;
    // The one-pixel highlight frame around a cell.
    RECT HighlightRect(int index) const;
    // Where a picture of the given size is drawn: stretched to the cell when
    // larger in either direction, else centred at its own size.
    RECT PictureRect(int index, int width, int height) const;
    // The preview opposite the hovered face; category 0 previews small.
    FacePreviewPlacement PreviewPlacement(int index, int category) const;
    // The break in the line under the category buttons: [first, last].
    std::pair<int, int> TabLineGap(int category) const;

private:
    const FaceCatalogue& m_faces;
    int m_largest = 0;
    int m_columns = 0;
    int m_rows = 0;
};

// The refusal a viewer gets for picking from a category, or an empty text:
// category 0 is free, 1 and 2 need the member emoticons, 3 on the crown.
CString FacePickRefusal(int category, DWORD role, DWORD badge);

// The captions of the category buttons: NAME of Category_1, Category_2 ...
// of Face\Face.ini in the program folder, for the loaded categories.
std::vector<CString> LoadFaceCategoryNames(int categoryCount);
