/*
 * Keeps a mutex-guarded list pairing user ids with prompt windows. A user may have several
 * entries, and both removal paths drop all of his together.
 */
#include "mic_prompt_table.h"

#include <algorithm>

void CMicPromptTable::Register(LONG userId, HWND prompt)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.push_back({userId, prompt});
}

void CMicPromptTable::Finished(LONG userId)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::erase_if(m_entries, [userId](const Entry& e) { return e.userId == userId; });
}

std::vector<HWND> CMicPromptTable::TakeAll(LONG userId)
{
    // Collecting and erasing under one lock means two callers cannot both receive the same entry.
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<HWND> prompts;
    for (const Entry& e : m_entries)
        if (e.userId == userId)
            prompts.push_back(e.prompt);
    std::erase_if(m_entries, [userId](const Entry& e) { return e.userId == userId; });
    return prompts;
}

size_t CMicPromptTable::Count() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_entries.size();
}
