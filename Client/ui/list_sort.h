// The report list's sorting rules, apart from the window: an in-place
// quicksort over rows by one column's text (ordinal) or number, the
// header-click direction rule and the saved column widths.
#pragma once

#include "cstring.h"

#include <vector>

// The rows a sort works on: a column's text and a swap of whole rows.
class SortableRows {
public:
    virtual ~SortableRows() = default;
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual CString Text(int row, int column) const = 0;
    virtual void SwapRows(int a, int b) = 0;
};

// A text read as a number as the list reads it: the leading number, 0 for
// anything else.
double SortNumber(const CString& text);

// Sorts rows low..high (high -1: the last row) by the column; 0 when the
// column is not below the column count or low is not below high.
int SortRowsByText(SortableRows& rows, int column, bool ascending, int low, int high);
int SortRowsByNumber(SortableRows& rows, int column, bool ascending, int low, int high);

// The clicked column's direction: the same column toggles, another one
// starts ascending.
struct ListSortState {
    int column = -1;
    bool ascending = true;
    void Click(int clicked)
    {
        ascending = clicked != column || !ascending;
        column = clicked;
    }
};

// "%d," for every width, concatenated.
CString FormatColumnWidths(const std::vector<int>& widths);
