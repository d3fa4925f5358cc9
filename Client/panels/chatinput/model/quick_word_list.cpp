/*
 * Keeps a fixed set of kRows phrases and the index of the one row being edited. Phrases change
 * only through Delete and EndEdit, and both keep the number of rows. An edit runs from BeginEdit
 * to EndEdit or CancelEdit, and StoreQuickWords decides what is finally kept.
 */
#include "quick_word_list.h"

#include "format_text.h"

#include <algorithm>

CQuickWordList::CQuickWordList(const std::vector<CString>& phrases) : m_phrases(phrases)
{
    // Pads a short list with empty phrases and drops any beyond row 15, so a range-checked index
    // always fits.
    m_phrases.resize(kRows);
}

CString CQuickWordList::RowNumber(int row)
{
    return CString(FormatText(u"%d", row + 1));
}

int CQuickWordList::RowToAdd(int selected) const
{
    if (selected >= 0 && selected < kRows)
        return selected;
    for (int row = 0; row < kRows; ++row) {
        if (m_phrases[row].IsEmpty())
            return row;
    }
    return -1;
}

bool CQuickWordList::Delete(int selected)
{
    if (selected < 0 || selected >= kRows || m_phrases[selected].IsEmpty())
        return false;
    // Once the rows move up, the edited index would point at another phrase.
    CancelEdit();
    m_phrases.erase(m_phrases.begin() + selected);
    m_phrases.emplace_back();
    return true;
}

bool CQuickWordList::BeginEdit(int x, int row)
{
    if (x <= kNumberColumnWidth || row < 0 || row >= kRows)
        return false;
    m_editRow = row;
    return true;
}

bool CQuickWordList::EndEdit(const CString& typed)
{
    if (m_editRow < 0)
        return false;
    m_phrases[m_editRow] = typed;
    m_editRow = -1;
    return true;
}

int StoreQuickWords(const std::vector<CString>& rows, std::vector<CString>& stored,
                    const std::vector<CString>& builtIn)
{
    // Also true for no rows at all, which restores the built-in phrases too.
    if (std::all_of(rows.begin(), rows.end(), [](const CString& row) { return row.IsEmpty(); })) {
        stored = builtIn;
        return 0;
    }
    stored = rows;
    return 1;
}
