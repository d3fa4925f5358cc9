/*
 * Copies a record's fixed name array into a string, stopping at the first zero.
 */
#include "room_user_text.h"

CString RoomUserName(const RoomUserRecord& user)
{
    std::u16string name;
    for (WCHAR unit : user.name) {
        if (unit == 0)
            break;
        name.push_back(static_cast<char16_t>(unit));
    }
    return CString(std::move(name));
}
