/*
 * Keeps received notices in a list under a lock and filters the once-only kinds by a rising id.
 * The constructor loads the highest id, AcceptNotice raises and saves it, and the destructor tries
 * again if the last save failed.
 */
#include "recv_msg_store.h"

#include "settings_files.h"

#include <mutex>

namespace {

constexpr const char16_t* kSection = u"SYSTEM";
constexpr const char16_t* kKey = u"MaxRecvMsgId";

} // namespace

CRecvMsgStore::CRecvMsgStore()
    : m_maxRecvMsgId(CSettingsFiles::GetIniInt(CSettingsFiles::kMainFile, kSection, kKey, 0))
{
}

CRecvMsgStore::~CRecvMsgStore()
{
    if (m_unsaved)
        SaveMaxId();
}

int CRecvMsgStore::Add(int id, const CString& text)
{
    std::lock_guard<CCriticalSection> lock(m_lock);
    m_entries.push_back({text, id});
    return static_cast<int>(m_entries.size()) - 1;
}

int CRecvMsgStore::Find(int id, CString& text) const
{
    std::lock_guard<CCriticalSection> lock(m_lock);
    for (const Entry& entry : m_entries) {
        if (entry.id == id) {
            text = entry.text;
            return 1;
        }
    }
    return 0;
}

int CRecvMsgStore::AcceptNotice(int id, int kind, const CString& text)
{
    // Add and SaveMaxId take m_lock again while it is held here, so it must be a lock that one
    // thread can enter twice.
    std::lock_guard<CCriticalSection> lock(m_lock);
    if (kind != 0) {
        // With a highest id of 7, a notice 9 is accepted; an 8 that arrives after it is refused,
        // as is a second 9.
        if (id <= m_maxRecvMsgId)
            return 0;
        m_maxRecvMsgId = id;
        SaveMaxId();
    }
    Add(id, text);
    return 1;
}

int CRecvMsgStore::GetMaxRecvMsgId() const
{
    std::lock_guard<CCriticalSection> lock(m_lock);
    return m_maxRecvMsgId;
}

void CRecvMsgStore::SaveMaxId()
{
    std::lock_guard<CCriticalSection> lock(m_lock);
    m_unsaved = !CSettingsFiles::SetIniInt(CSettingsFiles::kMainFile, kSection, kKey, m_maxRecvMsgId);
}
