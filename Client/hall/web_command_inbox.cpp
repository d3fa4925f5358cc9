/*
 * Takes the commands that arrive by WM_COPYDATA into one pending slot and picks the code each runs
 * with. An accepted command replaces the slot's content, while a refused code leaves it untouched.
 * IsFreshWebCommand later tells whether the slot still holds something young enough to run.
 */
#include "web_command_inbox.h"

CString CopyDataText(const COPYDATASTRUCT& data)
{
    if (!data.lpData)
        return CString();
    const auto* units = static_cast<const char16_t*>(data.lpData);
    // cbData counts bytes, and an odd last byte is ignored: 7 bytes hold 3 characters.
    size_t count = data.cbData / 2, length = 0;
    while (length < count && units[length] != 0)
        ++length;
    return CString(std::u16string(units, length));
}

bool IsWebCommandCode(DWORD code)
{
    switch (code) {
    case 12000:
    case 12003:
    case 12004:
    case 12006:
    case 12007:
    case 12008:
    case 12009: return true;
    default: return false;
    }
}

CopyDataStep StoreWebCommand(PendingWebCommand& pending, const COPYDATASTRUCT& data, bool firstNavigationPending,
                             DWORD now)
{
    CopyDataStep step;
    DWORD code = static_cast<DWORD>(data.dwData);
    if (!IsWebCommandCode(code))
        return step;
    step.accepted = TRUE;
    pending.text = CopyDataText(data);
    pending.code = code;
    pending.arrival = now;
    if (code == kWebCommandInert) {
        step.dispatchCode = code;
        return step;
    }
    // The command is stored with its code 12006, but dispatchCode stays 0 so that the caller runs
    // nothing yet.
    if (code == kWebCommandDeferred && firstNavigationPending)
        return step;
    step.dispatchCode = DispatchCodeOf(pending);
    pending.code = step.dispatchCode;
    return step;
}

DWORD DispatchCodeOf(const PendingWebCommand& pending)
{
    if (pending.code != kWebCommandInert && pending.text.Find(u"EnterRoom/?") >= 0)
        return kWebCommandRoomLink;
    return pending.code;
}

bool IsFreshWebCommand(const PendingWebCommand& pending, DWORD now)
{
    // The unsigned difference stays right when the clock wraps: arrival 0xFFFFFF00 and now 0x100
    // give 512 ms.
    return !pending.IsEmpty() && now - pending.arrival < kWebCommandFreshMs;
}
