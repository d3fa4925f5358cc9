/*
 * Turns egg results into byte records and drives the room through IGoldenEggRoom. OnEggPrize
 * builds one gift block, wraps it in the chat record for the others and shows the same block
 * locally, so both sides work from equal data. ReadPeerEggPrize is the receiving end of that
 * record and must keep the same offsets. OnEggAward handles points and the balance, sharing the
 * horn record builder with the prop prizes.
 */
#include "golden_egg.h"

#include "format_text.h"

#include <algorithm>
#include <cstring>

namespace {

// The type of value decides how many bytes are written, hence the casts to WORD and LONG at the
// calls. Copying bytes also avoids any alignment demand on the address.
template <class T>
void Put(BYTE* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

template <class T>
T Get(const BYTE* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

CString Congratulation(const CString& body) { return CString(u":\r\n") + body; }

} // namespace

EggGiftBlock MakeEggGiftBlock(LONG userId, LONG propId, LONG count, LONG roomId)
{
    EggGiftBlock block = {};
    Put(&block[8], userId);
    Put(&block[12], propId);
    Put(&block[16], count);
    Put(&block[24], count);
    Put(&block[40], roomId);
    Put(&block[60], roomId);
    return block;
}

std::array<BYTE, kEggPrizeRecordSize> MakeEggPrizeRecord(const BYTE* chatFormat96, const EggGiftBlock& block)
{
    std::array<BYTE, kEggPrizeRecordSize> record = {};
    Put(&record[0], kEggPrizeKind);
    Put(&record[2], static_cast<WORD>(kEggPrizeRecordSize));
    if (chatFormat96)
        std::memcpy(&record[4], chatFormat96, 96);
    // The block fills the record exactly: 100 + 68 = 168.
    std::memcpy(&record[100], block.data(), block.size());
    return record;
}

std::vector<BYTE> MakeHornBroadcastRecord(const CString& text)
{
    std::vector<BYTE> record(kHornRecordSize, 0);
    // Two bytes per UTF-16 unit, capped at 1024 - 100 = 924 bytes, so text beyond 462 units is
    // cut.
    const size_t bytes = std::min<size_t>(text.str().size() * 2, kHornRecordSize - 100);
    Put(&record[0], static_cast<WORD>(7));
    // The length field covers header and text, not the zero padding: 50 units give 100 + 100 =
    // 200.
    Put(&record[2], static_cast<WORD>(100 + bytes));
    Put(&record[4], static_cast<LONG>(255));
    std::memcpy(&record[100], text.str().data(), bytes);
    return record;
}

bool ReadPeerEggPrize(const BYTE* record, size_t size, LONG senderId, EggGiftBlock& block)
{
    if (!record || size < kEggPrizeRecordSize)
        return false;
    // Both the real size and the length the record claims must cover the whole block.
    if (Get<WORD>(record) != kEggPrizeKind || Get<WORD>(record + 2) < kEggPrizeRecordSize)
        return false;
    std::memcpy(block.data(), record + 100, block.size());
    // The block is already overwritten when this test fails, so callers may use it only after
    // true. A sender id of 0 is refused even if the block also holds 0.
    return Get<LONG>(block.data() + 8) == senderId && senderId != 0;
}

bool IsBroadcastEggProp(LONG propId)
{
    switch (propId) {
    case 2014:
    case 2015:
    case 2053:
    case 2092:
    case 2093: return true;
    default: return false;
    }
}

void OnEggPrize(IGoldenEggRoom* room, const EggViewer& viewer, LONG propId, LONG count)
{
    if (propId <= 0 || !room)
        return;
    const EggGiftBlock block = MakeEggGiftBlock(viewer.userId, propId, count, room->EggRoomId());
    const auto record = MakeEggPrizeRecord(viewer.chatFormat96, block);
    room->SendEggChat(record.data(), kEggPrizeRecordSize);
    room->ShowEggGift(block);
    if (IsBroadcastEggProp(propId)) {
        CString name;
        room->GetEggPropName(propId, name);
        room->AddEggHornRecord(MakeHornBroadcastRecord(Congratulation(
            FormatText(u"恭喜： %s(%d)参与疯狂砸金蛋获得%s道具，请再接再厉，获得更多奖励", viewer.nick.GetString(),
                       static_cast<int>(viewer.userId), name.GetString()))));
    }
    room->ShowEggPrizeNotice(propId, count);
}

void OnEggAward(IGoldenEggRoom* room, const EggViewer& viewer, LONG ap, LONG points, LONG& balance)
{
    // Set before the null test, so the balance is updated without a room.
    balance = ap;
    if (!room)
        return;
    room->RefreshEggBalance();
    if (points != 0)
        room->ShowEggSystemText(FormatText(u"您砸金蛋获得%d点券", static_cast<int>(points)));
    // Large awards get the horn line besides the chat line; exactly 20000 already counts.
    if (points >= kBigEggPoints)
        room->AddEggHornRecord(MakeHornBroadcastRecord(Congratulation(
            FormatText(u"恭喜： %s(%d)参与疯狂砸金蛋获得%d点券，请再接再厉，获得更多奖励", viewer.nick.GetString(),
                       static_cast<int>(viewer.userId), static_cast<int>(points)))));
}
