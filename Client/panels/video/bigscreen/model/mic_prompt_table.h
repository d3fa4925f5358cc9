// The open "上麦提示" prompts by the user they ask about: a prompt is
// registered while its modal loop runs, and the user's leaving or withdrawn
// request closes every prompt about him.
#pragma once

#include "wintypes.h"

#include <mutex>
#include <vector>

class CMicPromptTable {
public:
    void Register(LONG userId, HWND prompt);
    // The prompt's modal loop ended: every entry of the user goes.
    void Finished(LONG userId);
    // The prompts to close (WM_CLOSE) for the user, removed from the table.
    std::vector<HWND> TakeAll(LONG userId);
    size_t Count() const;

private:
    struct Entry {
        LONG userId;
        HWND prompt;
    };
    mutable std::mutex m_lock;
    std::vector<Entry> m_entries;
};
