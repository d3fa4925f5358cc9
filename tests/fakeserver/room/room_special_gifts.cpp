/*
 * Writes the records of lucky gifts, lucky packages and point exchanges, and handles the gift
 * requests that have rules of their own. The two handlers work on per-user balances and points,
 * which start at a default when a user is first seen, and answer with notices to the sender or to
 * whole rooms. Both check a request before they move any amount, so a refusal leaves the stored
 * amounts as they were. The setters at the end let a test choose answers, points, awards and wins,
 * each under m_lock.
 */
#include "room_special_gifts.h"

#include "fake_room_server.h"
#include "wire_bytes.h"

#include <algorithm>

namespace fake {

namespace {

// Request subs and notice subs are separate sets, though the exchange and the stage setting use
// the same number in both directions.
constexpr int32_t kExchangeSub = 7, kFireworksSub = 28, kSetStageSub = 30;
constexpr int32_t kPointsNotice = 7, kSetStageNotice = 30;
constexpr int64_t kExchangeMinimum = 1000;
constexpr int32_t kExchangeRefused = 1;

} // namespace

// Three awards give 3 in byte 44, a list length of 24 and 68 + 24 = 92 bytes after the notice.
// Byte 44 can hold no more than 255, so the count stops there while the list still carries each
// award. It lies within the gift notice's fixed head, which is why it can be set after the notice
// is written.
std::string WriteLuckyAwardNotice(const GiftNotice& gift, const std::vector<LuckyAward>& awards)
{
    std::string notice = WriteGiftNotice(gift);
    notice[44] = static_cast<char>(std::min<size_t>(awards.size(), 255));
    std::string block(68, '\0');
    Put16(block, 2, static_cast<uint16_t>(awards.size() * 8));
    for (const LuckyAward& a : awards) {
        std::string award(8, '\0');
        Put32(award, 0, a.amount);
        Put16(award, 4, static_cast<uint16_t>(a.multiplier));
        block += award;
    }
    return notice + block;
}

// Just numbers are inserted, so nothing needs JSON escaping.
std::string LuckyWinsJson(const LuckyWins& w)
{
    return "{\"money10times\": " + std::to_string(w.times[0]) + ", \"money50times\": " + std::to_string(w.times[1]) +
           ", \"money500times\": " + std::to_string(w.times[2]) + ", \"money10win\": " + std::to_string(w.wins[0]) +
           ", \"money50win\": " + std::to_string(w.wins[1]) + ", \"money500win\": " + std::to_string(w.wins[2]) +
           "}";
}

std::string WriteLuckyBoxSummary(int32_t senderId, const std::string& answer)
{
    constexpr size_t kRecord = 540, kTextAt = 32;
    constexpr uint16_t kPackageKind = 277;
    // At most 540 - 32 - 1 = 507 bytes are kept, so at least one zero byte follows the text. The
    // length written at 30 is that of the cut text.
    const std::string text = answer.substr(0, kRecord - kTextAt - 1);
    std::string r(kRecord, '\0');
    Put32(r, 12, senderId);
    Put16(r, 28, kPackageKind);
    Put16(r, 30, static_cast<uint16_t>(text.size()));
    // Replacing as many bytes as are inserted keeps the record at 540.
    r.replace(kTextAt, text.size(), text);
    return r;
}

std::string WritePointsResult(int32_t userId, int32_t points, int32_t dotMoney, int32_t result)
{
    std::string r(28, '\0');
    // The user is both source and destination, since an exchange stays within one account.
    Put32(r, 4, userId);
    Put32(r, 8, userId);
    Put32(r, 16, points);
    Put32(r, 20, dotMoney);
    Put32(r, 24, result);
    return r;
}

// True means the sub was dealt with, even when the answer is a refusal; false means it is none of
// these three.
bool FakeRoomServer::HandleSpecialGiftRequest(Connection& c, int32_t sub, const std::string& data)
{
    switch (sub) {
    case kFireworksSub:
        // The group prop's JSON: taken as it is; the tests read it from the received frames.
        return true;
    // The request's first bytes, 32 at most, are echoed behind the 4-byte result. The result is
    // whatever SetStageAnswer last set and does not depend on the request.
    case kSetStageSub:
        // host, room, count and the ids; the answer leads with the result.
        SendTo(c, NotifyFrame(kSetStageNotice, Le32(m_setStageAnswer) + data.substr(0, std::min<size_t>(data.size(), 32))));
        return true;
    case kExchangeSub: {
        // A request too short to hold the amount counts as 0, which is under the minimum and so is
        // refused in the normal way.
        const int64_t wanted = data.size() >= 16 ? Get32(data, 12) : 0;
        // try_emplace gives a new user the default and leaves a known user's value alone. The
        // reference changes the stored points directly.
        int64_t& points = m_points.try_emplace(c.user.userId, kDefaultPoints).first->second;
        auto dot = m_balances.try_emplace(c.user.userId, kDefaultBalance).first;
        // Exactly 1000 is allowed, and so is spending all points. A refusal reports the unchanged
        // amounts.
        if (wanted < kExchangeMinimum || wanted > points) {
            SendTo(c, NotifyFrame(kPointsNotice, WritePointsResult(c.user.userId, static_cast<int32_t>(points),
                                                                   static_cast<int32_t>(dot->second), kExchangeRefused)));
            return true;
        }
        // Points turn into dot money one for one: with 5000 points, a wish for 1500 leaves 3500
        // and adds 1500.
        points -= wanted;
        dot->second += wanted;
        SendTo(c, NotifyFrame(kPointsNotice, WritePointsResult(c.user.userId, static_cast<int32_t>(points),
                                                               static_cast<int32_t>(dot->second), 0)));
        return true;
    }
    default: return false;
    }
}

// The room-wide props name their room as the receiver; the world prop and
// the cheque a user, who is looked for in the sender's room first. The room
// of each hears of it, the other room's notice naming where the receiver is.
void FakeRoomServer::HandleFlaggedGift(Connection& c, const std::string& request, GiftNotice g)
{
    constexpr int32_t kGiftNoticeSub = 1;
    const int32_t amount = Get32(request, 36);
    // Stays 0 when neither a room nor a listed user has the receiver's id. A room id is tried
    // first, so it wins over a user with the same number.
    int32_t receiverRoom = 0;
    WireUser found;
    if (m_rooms.count(g.receiverId) != 0)
        receiverRoom = g.receiverId;
    else if (FindListed(c.roomId, g.receiverId, found))
        receiverRoom = c.roomId;
    else
        for (const auto& [roomId, room] : m_rooms)
            if (FindListed(roomId, g.receiverId, found)) {
                receiverRoom = roomId;
                break;
            }
    // The first prop with the id counts if several chunks list it; null when none does.
    const FakeProp* prop = nullptr;
    for (const auto& chunk : m_catalogue.chunks)
        for (const FakeProp& p : chunk)
            if (p.id == g.propId && !prop)
                prop = &p;
    auto balance = m_balances.try_emplace(g.senderId, kDefaultBalance).first;
    // A positive amount in the request replaces the catalogue price. Otherwise a price of 20 and a
    // count of 3 cost 60, multiplied in 64 bits so that large counts do not overflow.
    const int64_t cost = amount > 0 ? amount : prop ? int64_t(prop->priceDot) * g.count : 0;
    if (receiverRoom == 0 || g.count <= 0 || (!prop && amount <= 0))
        g.result = 1;
    else if (cost > balance->second)
        g.result = kGiftBalanceTooLow;
    // A refused gift is told to the sender alone, before any balance changes.
    if (g.result != 0) {
        SendTo(c, NotifyFrame(kGiftNoticeSub, WriteGiftNotice(g)));
        return;
    }
    balance->second -= cost;
    g.senderBalance = static_cast<int32_t>(balance->second);
    // prop cannot be null when it is used here: without a prop, an amount of 0 or less was refused
    // above.
    const int64_t value = amount > 0 ? amount : int64_t(prop->recvDot) * g.count;
    g.receiverValue = static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
    // A receiver that is a room has no balance to credit.
    if (receiverRoom != g.receiverId)
        m_balances.try_emplace(g.receiverId, kDefaultBalance).first->second += g.receiverValue;
    // Each room's notice names the other room, so the copy is made before g gets its own value.
    if (receiverRoom != c.roomId) {
        GiftNotice there = g;
        there.otherRoomId = c.roomId;
        SendToRoom(receiverRoom, NotifyFrame(kGiftNoticeSub, WriteGiftNotice(there)));
        g.otherRoomId = receiverRoom;
    }
    SendToRoom(c.roomId, NotifyFrame(kGiftNoticeSub, WriteGiftNotice(g)));
}

void FakeRoomServer::SetStageAnswer(int32_t result)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_setStageAnswer = result;
}

void FakeRoomServer::SetPoints(int32_t userId, int64_t points)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_points[userId] = points;
}

// Replaces the prop's whole award list.
void FakeRoomServer::SetLuckyAwards(int32_t propId, std::vector<LuckyAward> awards)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_luckyAwards[propId] = std::move(awards);
}

void FakeRoomServer::SetLuckyWins(int32_t packageId, LuckyWins wins)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_luckyWins[packageId] = wins;
}

} // namespace fake
