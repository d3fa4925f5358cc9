/*
 * Builds the channel tree from the flat record list, finds nodes in it and sums online counts from
 * the leaves up. Refill discards the old tree and depends on list order, as a parent must come
 * before its children. AddRoomListGroup has to follow each Refill, which removes the group too.
 * Nodes are owned by their parent's children list; the parent pointers are plain back references.
 */
#include "channel_tree_model.h"

#include "channel_record_texts.h"

namespace {

constexpr LONG kShownList = 3;
constexpr LONG kGameChannel = 8000;
constexpr LONG kSpecialChannel = 7000;
constexpr COLORREF kRoomListColor = 0xA06214;

std::unique_ptr<ChannelNode> NodeOf(const HallChannelRecord& record)
{
    auto node = std::make_unique<ChannelNode>();
    node->id = record.channelId;
    node->data = CChannelTreeModel::EncodeId(record.channelId);
    node->text = ChannelName(record);
    node->color = ChannelTextColor(record);
    node->note = ChannelPageUrl(record);
    node->hasCount = ChannelShowsCount(record);
    return node;
}

// Tests a node before its children. A depth of 1 covers just the given list, and 0 or less finds
// nothing.
ChannelNode* Search(std::vector<std::unique_ptr<ChannelNode>>& nodes, DWORD_PTR data, int depth)
{
    if (depth <= 0)
        return nullptr;
    for (auto& node : nodes) {
        if (node->data == data)
            return node.get();
        if (ChannelNode* found = Search(node->children, data, depth - 1))
            return found;
    }
    return nullptr;
}

// With an own count of 5 and children summing to 7, a counted channel shows 12, but at the top
// level it shows 7. An uncounted node still passes its children's sum upward.
int SumChildren(ChannelNode& node, const std::function<LONG(LONG)>& onlineCount, bool topLevel)
{
    int sum = 0;
    for (auto& child : node.children)
        sum += SumChildren(*child, onlineCount, false);
    if (!topLevel && node.hasCount && node.id != 0)
        sum += onlineCount(node.id);
    if (node.hasCount)
        node.count = sum;
    return sum;
}

} // namespace

int CChannelTreeModel::CardGameOf(LONG channelId)
{
    return channelId == kFirstCardGameChannel ? 0 : channelId == kSecondCardGameChannel ? 1 : -1;
}

void CChannelTreeModel::Refill(int count, const HallChannelRecord* records, const ChannelTreeRules& rules)
{
    // Destroys all nodes, so pointers obtained earlier from FindByData or FindById become invalid.
    m_top.clear();
    m_parentLookups = 0;
    if (!records || count <= 0)
        return;
    ChannelNode* cachedParent = nullptr;
    LONG cachedParentId = 0;
    for (int i = 0; i < count; ++i) {
        const HallChannelRecord& record = records[i];
        const int level = ChannelLevel(record);
        if (level == 1) {
            if (ChannelParentId(record) != kShownList)
                continue;
            if (record.channelId == kGameChannel && rules.noGame)
                continue;
            auto node = NodeOf(record);
            node->iconBase = record.channelId == kSpecialChannel ? 0 : record.channelId == kGameChannel ? 6 : 2;
            // Taken before the move; the node itself stays at its address when its owner goes into
            // the list.
            cachedParent = node.get();
            cachedParentId = record.channelId;
            m_top.push_back(std::move(node));
            continue;
        }
        if (!cachedParent || ChannelParentId(record) != cachedParentId) {
            ++m_parentLookups;
            // The level limits the search: a level 2 record looks through the top level and the
            // one beneath it. After a miss the cached pointer is null, so the next sibling
            // searches again.
            cachedParent = FindByData(EncodeId(ChannelParentId(record)), level);
            cachedParentId = ChannelParentId(record);
            if (!cachedParent)
                continue;
        }
        auto node = NodeOf(record);
        node->image = level == 2 && rules.imageOf ? rules.imageOf(record.channelId) : 0;
        node->parent = cachedParent;
        // Only top-level entries start expanded, and only once they receive a child.
        if (!cachedParent->parent)
            cachedParent->expanded = true;
        cachedParent->children.push_back(std::move(node));
    }
}

void CChannelTreeModel::AddRoomListGroup()
{
    auto group = std::make_unique<ChannelNode>();
    group->id = kRoomListGroupId;
    group->data = EncodeId(kRoomListGroupId);
    group->text = u"关注及最近去过的房间";
    group->color = kRoomListColor;
    group->iconBase = 4;
    group->expanded = true;
    for (auto [id, text, image] : {std::tuple<LONG, const char16_t*, int>{kFavouriteRoomsId, u"关注房间", 12},
                                   {kRecentRoomsId, u"最近去过的房间", 13}}) {
        auto child = std::make_unique<ChannelNode>();
        child->id = id;
        child->data = EncodeId(id);
        child->text = text;
        child->color = kRoomListColor;
        child->image = image;
        child->parent = group.get();
        group->children.push_back(std::move(child));
    }
    // Shifting the list moves the owning pointers, not the nodes, so the children's parent
    // pointers stay valid.
    m_top.insert(m_top.begin(), std::move(group));
}

ChannelNode* CChannelTreeModel::FindByData(DWORD_PTR data, int depth, ChannelNode* parent)
{
    return Search(parent ? parent->children : m_top, data, depth);
}

void CChannelTreeModel::UpdateCounts(const std::function<LONG(LONG)>& onlineCount)
{
    for (auto& top : m_top)
        SumChildren(*top, onlineCount, true);
}
