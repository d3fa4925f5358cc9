// The big-screen room's chat target and its free-gift effects.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <mutex>

// The chat target a selected user becomes: none for oneself or someone who
// left; the gift bar takes him unless he is a guest or invisible to a
// viewer below the ranks that see him.
struct ChatTargetChoice {
    bool toolBar = false;
    bool giftRecipient = false;
    bool refreshList = false;
};
struct ChatTargetCandidate {
    LONG id = 0;
    bool inRoom = false;
    DWORD role = 0;
};
ChatTargetChoice ChooseChatTarget(const ChatTargetCandidate& user, LONG viewerId, DWORD viewerAccountRole,
                                  bool toGiftBar, bool hasGiftBar, bool refresh);

// Free-gift effects: a count that notices add to and the 3 s batch takes,
// at most kMaxFreeGiftEffects at a time; the rest are dropped.
class CFreeGiftEffects {
public:
    void Add(int n);
    int TakeBatch();
    int Pending() const;

private:
    mutable std::mutex m_lock;
    int m_pending = 0;
};
constexpr int kMaxFreeGiftEffects = 11, kFreeGiftEffectSize = 60;
// An effect's top-left corner inside the host video: the random values
// modulo its size, kept so the whole effect lies within it.
POINT FreeGiftEffectPosition(const RECT& hostVideo, unsigned randomX, unsigned randomY);
