// Sorting report rows by text and number, the header-click direction and
// the saved column widths.
#include "list_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows of texts plus the row's other state, to see whole rows move.
class Rows : public SortableRows {
public:
    // One report row. The number stands for everything besides the texts that has to travel with
    // the row.
    struct Row {
        std::vector<std::u16string> texts;
        int data;
    };
    std::vector<Row> rows;
    // Counts the exchanges, so a test can tell a sort that moved nothing from one that moved rows
    // back and forth.
    int swaps = 0;
    int RowCount() const override { return static_cast<int>(rows.size()); }
    // With no rows there is nothing to measure, so 2 is reported, the number of columns Make
    // builds.
    int ColumnCount() const override { return rows.empty() ? 2 : static_cast<int>(rows[0].texts.size()); }
    CString Text(int row, int column) const override { return CString(rows[row].texts[column].c_str()); }
    void SwapRows(int a, int b) override
    {
        std::swap(rows[a], rows[b]);
        ++swaps;
    }
    std::vector<int> Data() const
    {
        std::vector<int> d;
        for (const Row& r : rows)
            d.push_back(r.data);
        return d;
    }
};

// Numbers the rows from 0 in the order given, so after a sort Data() lists the original positions.
Rows Make(const std::vector<std::pair<std::u16string, std::u16string>>& cells)
{
    Rows r;
    int i = 0;
    for (auto& [a, b] : cells)
        r.rows.push_back({{a, b}, i++});
    return r;
}

} // namespace

TEST(ListSort, TextIsOrdinalAndWholeRowsMove)
{
    Rows r = Make({{u"b", u"3"}, {u"B", u"1"}, {u"a", u"2"}, {u"中", u"9"}});
    EXPECT_EQ(SortRowsByText(r, 0, true, 0, -1), 1);
    EXPECT_EQ(r.Data(), (std::vector<int>{1, 2, 0, 3})); // "B" < "a" < "b" < "中"
    EXPECT_EQ(r.rows[0].texts[1], u"1");                // the other column came along
    EXPECT_EQ(SortRowsByText(r, 0, false, 0, -1), 1);
    EXPECT_EQ(r.Data(), (std::vector<int>{3, 0, 2, 1}));
}

TEST(ListSort, NumbersAsDoublesWithNonNumbersAsZero)
{
    Rows r = Make({{u"x", u"10"}, {u"y", u"9.5"}, {u"z", u"abc"}, {u"w", u"-1"}, {u"v", u"2e1"}});
    // The result 1 says that the sort ran; 0 is kept for the cases in NothingToDo.
    EXPECT_EQ(SortRowsByNumber(r, 1, true, 0, -1), 1);
    EXPECT_EQ(r.Data(), (std::vector<int>{3, 2, 1, 0, 4})); // -1, 0 (abc), 9.5, 10, 20
    Rows text = Make({{u"x", u"10"}, {u"y", u"9.5"}});
    SortRowsByText(text, 1, true, 0, -1);
    EXPECT_EQ(text.Data(), (std::vector<int>{0, 1})); // as text "10" < "9.5"
}

TEST(ListSort, NothingToDo)
{
    struct Case {
        const char* name;
        int rows, column, low, high;
    };
    // The rows have columns 0 and 1, so column 2 is past the end. In the third case low and high
    // are both 2, a range of a single row.
    const Case cases[] = {
        {"one row", 1, 0, 0, -1}, {"column past the header", 3, 2, 0, -1}, {"low not below high", 3, 0, 2, 2},
        {"empty list", 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        Rows r;
        for (int i = 0; i < c.rows; ++i)
            r.rows.push_back({{u"b", u"a"}, i});
        // All rows of a case hold the same texts, so swaps would be 0 even after a sort; it is the
        // returned 0 that shows none was run.
        EXPECT_EQ(SortRowsByText(r, c.column, true, c.low, c.high), 0) << c.name;
        EXPECT_EQ(r.swaps, 0) << c.name;
    }
}

TEST(ListSort, EqualRowsAreNeverSwapped)
{
    Rows r = Make({{u"same", u"1"}, {u"same", u"2"}, {u"same", u"3"}});
    // Returns 1 although nothing moved: the result tells that the range was sorted, not that the
    // order changed.
    EXPECT_EQ(SortRowsByText(r, 0, true, 0, -1), 1);
    EXPECT_EQ(r.swaps, 0);
    // Descending order needs a strict comparison too. Merely negating the ascending test would
    // swap equal rows.
    EXPECT_EQ(SortRowsByText(r, 0, false, 0, -1), 1);
    EXPECT_EQ(r.swaps, 0);
}

TEST(ListSort, HeaderClicksToggleTheSameColumn)
{
    ListSortState s;
    s.Click(1);
    EXPECT_EQ(s.column, 1);
    EXPECT_TRUE(s.ascending);
    s.Click(1);
    EXPECT_FALSE(s.ascending);
    // The order was descending at this point, so the ascending result shows that a new column
    // resets the direction.
    s.Click(0);
    EXPECT_EQ(s.column, 0);
    EXPECT_TRUE(s.ascending);
}

TEST(ListSort, ColumnWidthsText)
{
    // Each width is followed by a comma, the last one too, so an empty list gives an empty text.
    EXPECT_EQ(FormatColumnWidths({80, 120, 5}), CString(u"80,120,5,"));
    EXPECT_EQ(FormatColumnWidths({}), CString(u""));
}
