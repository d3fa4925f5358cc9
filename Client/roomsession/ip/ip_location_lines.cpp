/*
 * Copies a lookup's texts into fixed fields and builds the chat line from them, masking the
 * address and escaping the texts before they are formatted.
 */
#include "ip_location_lines.h"

#include "chat_escape.h"
#include "management_commands.h"

#include <algorithm>
#include <cstring>

namespace {

template <size_t N>
void CopyCut(WCHAR (&field)[N], const WCHAR* text)
{
    // Counting stops at N - 1, so a 70-unit address keeps 63 units and the terminator still fits;
    // a null text gives a count of 0.
    size_t count = 0;
    if (text)
        while (count < N - 1 && text[count])
            ++count;
    std::copy_n(text ? text : u"", count, field);
    field[count] = 0;
}

} // namespace

IpLookupResult MakeIpLookupResult(int userId, const WCHAR* address, const WCHAR* place, int mode)
{
    IpLookupResult result;
    result.userId = userId;
    CopyCut(result.address, address);
    CopyCut(result.place, place);
    result.mode = mode;
    return result;
}

CString FormatIpv4(DWORD networkOrderAddress)
{
    BYTE b[4];
    // Copying the bytes keeps their memory order, so the text does not depend on the host's byte
    // order.
    std::memcpy(b, &networkOrderAddress, 4);
    return FormatText(u"%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

CString MaskAddress(const CString& address)
{
    const int dot = address.ReverseFind(u'.');
    return (dot < 0 ? CString() : address.Left(dot + 1)) + u"*";
}

CString IpLocationLine(const IpLookupResult& result, const RoomUserRecord* user)
{
    const CString place(result.place);
    // A place holding these words gives the fixed line, which names neither the user nor the
    // address.
    if (place.Find(u"地点不明") >= 0)
        return kUnknownAddressLine;
    const CString masked = MaskAddress(CString(result.address));
    const CString escapedPlace = EscapeHtml(place);
    if (user)
        return FormatText(u"%s(%d)的ip地址为%s(%s)", EscapeHtml(RoomUserName(*user)).GetString(), user->userId,
                          EscapeHtml(masked).GetString(), escapedPlace.GetString());
    return FormatText(u"用户%d的ip地址为%s(%s)", result.userId, EscapeHtml(masked).GetString(),
                      escapedPlace.GetString());
}
