/*
 * Small helpers shared by the gift dialogs: the names put in a request, the number typed in an
 * edit, and an overflow test for price times count.
 */
#include "special_gift_room.h"

#include "typed_number.h"

CString OwnGiftName(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer)
{
    CString name;
    if (!room.GetUserName(viewer.userId, name) || name.IsEmpty())
        name = viewer.name;
    return name;
}

std::vector<CString> PackedGiftNames(ISpecialGiftRoom& room, LONG senderId, LONG receiverId, LONG propId)
{
    CString sender, receiver;
    room.GetUserName(senderId, sender);
    if (!room.GetUserName(receiverId, receiver) && propId == 1020)
        receiver = u"导播";
    return {sender.Left(32), receiver.Left(32)};
}

LONG LeadingNumber(const CString& text) { return ReadTypedNumber(text); }

bool GiftValueTooHigh(LONG price, LONG count)
{
    // Dividing avoids the overflow being tested for: at price 5000 the limit is 858993, so a count
    // of 858994 is too high. The zero test guards the division.
    return price != 0 && 0xFFFFFFFFu / static_cast<DWORD>(price) < static_cast<DWORD>(count);
}
