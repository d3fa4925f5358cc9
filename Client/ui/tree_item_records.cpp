/*
 * Keeps one heap record per non-zero data value. The setters all go through Make, which creates a
 * missing record, while the readers go through Find and never add one. Items that share a data
 * value share the record.
 */
#include "tree_item_records.h"

TreeItemRecord* TreeItemRecords::Make(DWORD_PTR data)
{
    if (!data)
        return nullptr;
    // For a new key, operator[] inserts an empty pointer, which is filled just below.
    auto& slot = m_records[data];
    if (!slot)
        slot = std::make_unique<TreeItemRecord>();
    return slot.get();
}

void TreeItemRecords::SetStyle(DWORD_PTR data, COLORREF color, CFont* font)
{
    if (TreeItemRecord* r = Make(data)) {
        r->m_crText = color;
        // Only the pointer is kept, so the font must outlive its use here.
        r->m_pFont = font;
    }
}

void TreeItemRecords::SetNote(DWORD_PTR data, const CString& note)
{
    if (TreeItemRecord* r = Make(data))
        r->m_strNote = note;
}

bool TreeItemRecords::SetTag(DWORD_PTR data, int tag)
{
    TreeItemRecord* r = Make(data);
    if (!r)
        return false;
    r->m_nTag = tag;
    r->m_bTagSet = 1;
    return true;
}

const TreeItemRecord* TreeItemRecords::Find(DWORD_PTR data) const
{
    auto it = m_records.find(data);
    return it == m_records.end() ? nullptr : it->second.get();
}

CString TreeItemRecords::GetNote(DWORD_PTR data) const
{
    const TreeItemRecord* r = Find(data);
    return r ? r->m_strNote : CString();
}

bool TreeItemRecords::HasTag(DWORD_PTR data) const
{
    const TreeItemRecord* r = Find(data);
    return r && r->m_bTagSet;
}

CString GroupCountText(int tag) { return CString(FormatText(u"(%d人)", tag).c_str()); }
