// The quick-phrase dialog's fifteen rows and the in-place editor of their
// phrase column.
#pragma once

#include "cstring.h"

#include <vector>

class CQuickWordList {
public:
    static constexpr int kRows = 15;
    static constexpr int kNumberColumnWidth = 38;

    explicit CQuickWordList(const std::vector<CString>& phrases);

    const std::vector<CString>& Phrases() const { return m_phrases; }
    // "1" to "15".
    static CString RowNumber(int row);

    // "添加": the selected row, else the first empty one; -1 when every row
    // is filled and none is selected.
    int RowToAdd(int selected) const;
    // "删除": a selected row with a phrase goes, the rows below move up and
    // an empty row 15 is added. False when nothing was deleted.
    bool Delete(int selected);

    // The in-place editor. A double click right of the number column on a
    // row starts editing it with its phrase.
    bool BeginEdit(int x, int row);
    int EditedRow() const { return m_editRow; }
    // Enter, or a click elsewhere in the list: the typed text is stored.
    // False when no row was being edited.
    bool EndEdit(const CString& typed);
    // Escape: the old phrase stays.
    void CancelEdit() { m_editRow = -1; }

private:
    std::vector<CString> m_phrases;
    int m_editRow = -1;
};

// "保存": every phrase empty restores the built-in ones (the result notice
// 0), otherwise the fifteen phrases, empty ones included, are kept (1).
int StoreQuickWords(const std::vector<CString>& rows, std::vector<CString>& stored,
                    const std::vector<CString>& builtIn);
