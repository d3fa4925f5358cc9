// The hall notices received during this run, found by id when the posted
// notice message reaches the main window, and the highest id of the notices
// that are shown once only. That id lives in Config\Config.ini [SYSTEM]
// MaxRecvMsgId, the same file before and after a login, so a once-only
// notice stays once-only across runs.
#pragma once

#include "cstring.h"
#include "sync.h"

#include <vector>

class CRecvMsgStore {
public:
    // Reads the highest accepted id.
    CRecvMsgStore();
    // Writes it back when a change could not be written yet.
    ~CRecvMsgStore();
    CRecvMsgStore(const CRecvMsgStore&) = delete;
    CRecvMsgStore& operator=(const CRecvMsgStore&) = delete;

    // Appends a copy; returns the index of the new entry.
    int Add(int id, const CString& text);
    // 1 and the text of the first entry with the id, else 0.
    int Find(int id, CString& text) const;

    // A notice of kind 0 is always kept; any other kind only when its id is
    // above the highest accepted one, which then becomes its id (written to
    // the settings file at once). Returns 1 when the notice was kept and is
    // to be posted to the main window.
    int AcceptNotice(int id, int kind, const CString& text);
    int GetMaxRecvMsgId() const;

private:
    struct Entry {
        CString text;
        int id;
    };

    void SaveMaxId();

    mutable CCriticalSection m_lock;
    std::vector<Entry> m_entries;
    int m_maxRecvMsgId = 0;
    bool m_unsaved = false;
};

extern CRecvMsgStore g_RecvMsgStore;
