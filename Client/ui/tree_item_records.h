// The extras a tree keeps beside its items, keyed by the item's data value:
// a text colour and font, a note and a member count tag. Items whose data
// value is 0 have none.
#pragma once

#include "cgdiobject.h"
#include "cstring.h"

#include <map>
#include <memory>

struct TreeItemRecord {
    COLORREF m_crText = 0;
    CFont* m_pFont = nullptr; // not owned
    CString m_strNote;
    int m_nTag = 0;
    short m_bTagSet = 0;
};

class TreeItemRecords {
public:
    void SetStyle(DWORD_PTR data, COLORREF color, CFont* font);
    void SetNote(DWORD_PTR data, const CString& note);
    // True when stored (not for data 0).
    bool SetTag(DWORD_PTR data, int tag);
    CString GetNote(DWORD_PTR data) const;
    bool HasTag(DWORD_PTR data) const;
    const TreeItemRecord* Find(DWORD_PTR data) const;
    void Clear() { m_records.clear(); }
    size_t Count() const { return m_records.size(); }

private:
    TreeItemRecord* Make(DWORD_PTR data);
    std::map<DWORD_PTR, std::unique_ptr<TreeItemRecord>> m_records;
};

// A group's member count after its name.
CString GroupCountText(int tag);
