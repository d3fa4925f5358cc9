// The channel tree of the hall's left pane as data: the channels of the
// hall's list placed under their parents, the room-list group in front, and
// the online counts summed up the tree. The tree control shows what this
// holds; every rule of the tree lives here.
#pragma once

#include "carrow_records.h"
#include "cstring.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Ids of the entries that are not channels of the hall's list.
constexpr LONG kRoomListGroupId = 0xFFFEED;
constexpr LONG kFavouriteRoomsId = 0xFFFEEE;
constexpr LONG kRecentRoomsId = 0xFFFEEC;
// Channels whose click opens a card game instead of a page.
constexpr LONG kFirstCardGameChannel = 8004;
constexpr LONG kSecondCardGameChannel = 5018;

struct ChannelNode {
    LONG id = 0;
    DWORD_PTR data = 0; // the encoded id
    CString text;
    COLORREF color = 0;
    CString note;        // the page a click opens
    bool hasCount = false;
    int count = 0;       // shown as "(N人)" when hasCount
    int image = -1;      // cell of the tree's image list; -1 none
    int iconBase = 0;    // row base in the top-level icon strip
    bool expanded = false;
    ChannelNode* parent = nullptr;
    std::vector<std::unique_ptr<ChannelNode>> children;
};

struct ChannelTreeRules {
    bool noGame = false;                         // hide channel 8000
    std::function<int(LONG channelId)> imageOf;  // level-2 image from the channel order
};

class CChannelTreeModel {
public:
    // Item data of a channel: 0 stays free for items without one. Its own
    // inverse.
    static DWORD_PTR EncodeId(LONG id) { return static_cast<DWORD_PTR>(-static_cast<long long>(id) - 256); }
    static LONG DecodeId(DWORD_PTR data) { return static_cast<LONG>(-static_cast<long long>(data) - 256); }
    // Which card game (0 or 1) a click on the channel opens; -1 for none.
    static int CardGameOf(LONG channelId);

    // Rebuilds from the records in list order. Level 1 channels of list 3
    // become top-level entries; the others go under the entry carrying their
    // parent's id, and are dropped when there is none (yet).
    void Refill(int count, const HallChannelRecord* records, const ChannelTreeRules& rules);
    // The room-list group with favourites and recent rooms, first.
    void AddRoomListGroup();
    // Depth-first among parent's children (the top level when null), at most
    // depth levels deep.
    ChannelNode* FindByData(DWORD_PTR data, int depth, ChannelNode* parent = nullptr);
    ChannelNode* FindById(LONG id) { return FindByData(EncodeId(id), 64); }
    // Below the top level: the children's sum plus the own count of a counted
    // channel; a top-level entry shows its children's sum only.
    void UpdateCounts(const std::function<LONG(LONG channelId)>& onlineCount);

    const std::vector<std::unique_ptr<ChannelNode>>& TopLevel() const { return m_top; }
    void Clear() { m_top.clear(); }
    // How often the last Refill looked a parent up (cached between siblings).
    int ParentLookups() const { return m_parentLookups; }

private:
    std::vector<std::unique_ptr<ChannelNode>> m_top;
    int m_parentLookups = 0;
};
