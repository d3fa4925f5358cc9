// What a golden-egg prize does in the room: the prize as a gift block, the
// kind-271 chat record that tells the room, the horn bar's congratulation
// line for big prizes, and the balance and chat lines of an award.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <array>
#include <vector>

using EggGiftBlock = std::array<BYTE, 68>;
constexpr WORD kEggPrizeKind = 271;
constexpr int kEggPrizeRecordSize = 168;
constexpr int kHornRecordSize = 1024;

// All zero but the receiver (8), prop (12), count (16, 24), room (40, 60).
EggGiftBlock MakeEggGiftBlock(LONG userId, LONG propId, LONG count, LONG roomId);
// Kind, length 168, the sender's 96-byte chat text format (zeros when
// null), then the block.
std::array<BYTE, kEggPrizeRecordSize> MakeEggPrizeRecord(const BYTE* chatFormat96, const EggGiftBlock& block);
// The horn bar's system broadcast: kind 7, 255 at 4, the UTF-16 text from 100.
std::vector<BYTE> MakeHornBroadcastRecord(const CString& text);

// A peer's kind-271 record (the chat record as it arrived): its block when
// the record is whole and the prize is the sender's own.
bool ReadPeerEggPrize(const BYTE* record, size_t size, LONG senderId, EggGiftBlock& block);

// The prizes the whole room hears about on the horn bar.
bool IsBroadcastEggProp(LONG propId);
constexpr LONG kBigEggPoints = 20000;

// The room window as the egg's receivers reach it.
class IGoldenEggRoom {
public:
    virtual ~IGoldenEggRoom() = default;
    virtual LONG EggRoomId() const = 0;
    virtual bool SendEggChat(const BYTE* record, LONG length) = 0;
    virtual void ShowEggGift(const EggGiftBlock& block) = 0;
    virtual bool GetEggPropName(LONG propId, CString& name) const = 0;
    virtual void AddEggHornRecord(const std::vector<BYTE>& record) = 0;
    virtual void RefreshEggBalance() = 0;
    virtual void ShowEggSystemText(const CString& text) = 0;
    virtual void ShowEggPrizeNotice(LONG propId, LONG count) = 0;
};

struct EggViewer {
    LONG userId = 0;
    CString nick;
    const BYTE* chatFormat96 = nullptr;
};

// WM_GOLDEN_EGG_RESULT: a prop prize (room may be null: nothing).
void OnEggPrize(IGoldenEggRoom* room, const EggViewer& viewer, LONG propId, LONG count);
// WM_GOLDEN_EGG_AWARD: ap becomes the balance whatever else happens.
void OnEggAward(IGoldenEggRoom* room, const EggViewer& viewer, LONG ap, LONG points, LONG& balance);
