/*
 * Decides where chat lines, sends and gift effects go in the big-screen room, without touching a
 * window itself. The routing functions turn kinds and ids into a pane or route, and RouteRoomData
 * acts only through the target interface it is given. CFreeGiftEffects is the one piece with
 * state: Add and TakeBatch share a count under a mutex.
 */
#include "big_screen_chat_routes.h"

#include "textconv.h"
#include "user_rights.h"

#include <rapidjson/document.h>

#include <algorithm>

using R = CUserRights;

ChatMessageRoute RouteChatMessage(LONG kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 4: return ChatMessageRoute::LowerThenUpper;
    case 2:
    case 13: return ChatMessageRoute::GiftLine;
    case 3:
    case 5: return ChatMessageRoute::HornBar;
    case 6:
    case 14: return ChatMessageRoute::Siege;
    // Kinds 0 to 6 all have cases, so None is left for negative kinds: -1 gives None, 9 gives
    // LowerOnly.
    default: return kind >= 7 ? ChatMessageRoute::LowerOnly : ChatMessageRoute::None;
    }
}

ChatPane RoomChatPane(WORD chatKind, LONG senderId, LONG viewerId)
{
    constexpr WORD kDice = 261, kTemporaryNotice = 266;
    // Dice are tested first, so the viewer's own dice go up too. Kind 266 from another user stays
    // down.
    if (chatKind == kDice || (senderId != viewerId && chatKind != kTemporaryNotice))
        return ChatPane::Upper;
    return ChatPane::Lower;
}

bool HornGoesToLowerPane(WORD hornKind, bool hideManagerHorns)
{
    return hornKind == 1 || (hornKind == 4 && !hideManagerHorns);
}

int RouteRoomData(IBigScreenSendTarget& target, const BYTE* data, size_t length, int type)
{
    switch (type) {
    case 0:
    case 1:
    case 4: return target.HasLowerPane() ? target.SendRawData(data, length, type) : 1;
    case 2: {
        const int sent = target.SendData(data, length, type);
        if (sent) {
            // Only the remembered copy is cut: a 5000-byte gift keeps 4096 bytes, while the line
            // added below gets all 5000.
            target.RememberLastGift(data, std::min(length, kLastGiftBufferSize));
            target.AddGiftLine(data, length, 0);
        }
        return sent;
    }
    case 3:
    case 5: {
        const int sent = target.SendData(data, length, type);
        if (sent)
            target.AddHornRecord(data, type);
        return sent;
    }
    default:
        if (target.HasLowerPane())
            target.SendChatText(data, length, type);
        return 1;
    }
}

ChatTargetChoice ChooseChatTarget(const ChatTargetCandidate& user, LONG viewerId, DWORD viewerAccountRole,
                                  bool toGiftBar, bool hasGiftBar, bool refresh)
{
    ChatTargetChoice choice;
    // Every flag is still false here, so a requested refresh is dropped as well.
    if (user.id == viewerId || !user.inRoom)
        return choice;
    choice.toolBar = true;
    if (toGiftBar && !R::IsGuestId(static_cast<DWORD>(user.id)) && hasGiftBar) {
        const bool seesInvisible = R::IsSysManager(viewerAccountRole) || R::IsVip4(viewerAccountRole) ||
                                   R::IsPatrolManager(viewerAccountRole);
        choice.giftRecipient = !R::IsInvisible(user.role) || seesInvisible;
    }
    choice.refreshList = refresh;
    return choice;
}

std::optional<RoomGameLine> ParseRoomGameLine(const std::string& json)
{
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject())
        return std::nullopt;
    // A missing or non-string member becomes an empty string instead of failing the parse:
    // "HEIGHT": 480 as a number gives an empty height.
    auto text = [&document](const char* name) {
        const auto member = document.FindMember(name);
        if (member == document.MemberEnd() || !member->value.IsString())
            return CString();
        return CString(AnsiToWide(std::string_view(member->value.GetString(), member->value.GetStringLength())));
    };
    return RoomGameLine{text("HEIGHT"), text("WIDTH"), text("GAMEURL")};
}

void CFreeGiftEffects::Add(int n)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending += std::max(n, 0);
}

int CFreeGiftEffects::TakeBatch()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // With 15 pending the batch is 11 and the other 4 are lost, because the count is zeroed either
    // way.
    const int batch = std::min(m_pending, kMaxFreeGiftEffects);
    m_pending = 0;
    return batch;
}

int CFreeGiftEffects::Pending() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pending;
}

POINT FreeGiftEffectPosition(const RECT& hostVideo, unsigned randomX, unsigned randomY)
{
    // At least 1, so an empty or inverted rectangle cannot cause a modulo by zero.
    const LONG width = std::max<LONG>(hostVideo.right - hostVideo.left, 1);
    const LONG height = std::max<LONG>(hostVideo.bottom - hostVideo.top, 1);
    LONG x = static_cast<LONG>(randomX % static_cast<unsigned>(width));
    LONG y = static_cast<LONG>(randomY % static_cast<unsigned>(height));
    // For width 640 and randomX 1230, x is 590; 590 + 60 passes 640, so x becomes 580. A video
    // narrower than 60 gives 0, and the effect then overhangs.
    if (x + kFreeGiftEffectSize > width)
        x = std::max<LONG>(width - kFreeGiftEffectSize, 0);
    if (y + kFreeGiftEffectSize > height)
        y = std::max<LONG>(height - kFreeGiftEffectSize, 0);
    return POINT{hostVideo.left + x, hostVideo.top + y};
}
