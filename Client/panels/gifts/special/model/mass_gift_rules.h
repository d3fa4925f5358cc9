// The multi-recipient gift: which props and counts it offers, the order in
// which its four filter boxes tick the list, the counters, and the send to
// every ticked user.
#pragma once

#include "special_gift_room.h"

#include <list>
#include <vector>

constexpr LONG kMassGiftMaxReceivers = 1024;

// The props with dialogs of their own never appear in the prop box.
bool IsMassGiftExcluded(LONG propId);
// The entries of one category the prop box lists, in list order.
std::vector<const PropInfo*> MassGiftProps(const std::list<PropInfo>& props, LONG categoryId);
extern const char16_t* const kMassGiftCounts[10];

enum class MassFilter { All, Hosts, Managers, VipAndAbove };

// The list's tick operations (the user list's SetCheck* calls).
class IMassGiftTicks {
public:
    virtual ~IMassGiftTicks() = default;
    virtual void Tick(MassFilter filter, bool on) = 0;
};

struct MassGiftFilters {
    bool on[4] = {};
    bool& operator[](MassFilter f) { return on[static_cast<int>(f)]; }
    bool operator[](MassFilter f) const { return on[static_cast<int>(f)]; }
};

// A box was clicked: select-all ticks or unticks every row and then the
// other boxes that are on tick theirs; any other box unticks every row,
// ticks its own by its state and then the others that are on.
void OnMassFilterBox(MassGiftFilters& filters, IMassGiftTicks& ticks, MassFilter box, bool state);
// After a user came or went: every box that is on ticks again.
void ReapplyMassFilters(const MassGiftFilters& filters, IMassGiftTicks& ticks);

// price x count x ticked, in 64 bits.
long long MassGiftTotal(LONG price, LONG count, int ticked);
CString MassGiftSelectedText(int ticked);

// The send button. `ticked` are the ticked users' ids in list order
// (guests left out); at most 1024 are sent to.
void SendMassGift(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer, const PropInfo* prop, LONG count,
                  const std::vector<LONG>& ticked);
