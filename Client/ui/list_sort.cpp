/*
 * Sorts rows in place by one column, with text and number sorts sharing a quicksort that differs
 * in how a cell becomes a comparable value. Sort settles and checks the range, then QuickSort
 * splits it and calls itself on both parts. Cells are read again for each comparison because swaps
 * move the real rows; rows with equal values may change order.
 */
#include "list_sort.h"

#include "textconv.h"

#include <cstdlib>
#include <string>

double SortNumber(const CString& text)
{
    std::string utf8 = WideToUtf8(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    // "12abc" gives 12 and "abc" gives 0.
    return std::strtod(utf8.c_str(), nullptr);
}

namespace {

template <class Value>
void QuickSort(SortableRows& rows, int column, bool ascending, int low, int high, Value value)
{
    // Kept as a value, because the row it came from may be swapped away.
    auto pivot = value(rows.Text((low + high) / 2, column));
    int i = low, j = high;
    auto before = [&](int row) {
        auto v = value(rows.Text(row, column));
        return ascending ? v < pivot : pivot < v;
    };
    auto after = [&](int row) {
        auto v = value(rows.Text(row, column));
        return ascending ? pivot < v : v < pivot;
    };
    while (i <= j) {
        while (i < high && before(i))
            ++i;
        while (j > low && after(j))
            --j;
        if (i <= j) {
            if (value(rows.Text(i, column)) != value(rows.Text(j, column)))
                rows.SwapRows(i, j);
            // Both ends step even when equal values were not swapped, or the loop would not
            // finish. Ascending 3, 1, 2 has pivot 1: it becomes 1, 3, 2 with i = 1 and j = 0, and
            // rows 1 to 2 are sorted next.
            ++i;
            --j;
        }
    }
    if (low < j)
        QuickSort(rows, column, ascending, low, j, value);
    if (i < high)
        QuickSort(rows, column, ascending, i, high, value);
}

template <class Value>
int Sort(SortableRows& rows, int column, bool ascending, int low, int high, Value value)
{
    if (high == -1)
        high = rows.RowCount() - 1;
    // An empty list turns high -1 into -1 again, so low 0 is not below it and the result is 0.
    if (column < 0 || column >= rows.ColumnCount() || low >= high || low < 0 || high >= rows.RowCount())
        return 0;
    QuickSort(rows, column, ascending, low, high, value);
    return 1;
}

} // namespace

int SortRowsByText(SortableRows& rows, int column, bool ascending, int low, int high)
{
    return Sort(rows, column, ascending, low, high,
                [](const CString& t) { return std::u16string(t.GetString(), static_cast<size_t>(t.GetLength())); });
}

int SortRowsByNumber(SortableRows& rows, int column, bool ascending, int low, int high)
{
    return Sort(rows, column, ascending, low, high, [](const CString& t) { return SortNumber(t); });
}

CString FormatColumnWidths(const std::vector<int>& widths)
{
    CString out;
    for (int w : widths)
        out += FormatText(u"%d,", w).c_str();
    return out;
}
