// The big-screen room's free gift (the paper crane, prop 1066) that the
// badge sends to the room's manager, and the activity movie's shown value.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <optional>
#include <string>

constexpr LONG kFreeGiftPropId = 1066;

struct FreeGiftRequest {
    LONG userId = 0;    // the viewer
    LONG managerId = 0; // the room's manager, who receives it
    int partnerCode = 0;
    LONG roomId = 0;
    CString ownName;
    CString roomName;
};

// The room's name up to its first "(", empty without one.
CString FreeGiftReceiverName(const CString& roomName);
// The request's JSON, members in the order the room server reads them;
// names in UTF-8, each cut at 1023 bytes on a character boundary.
std::string BuildFreeGiftRequest(const FreeGiftRequest& request);

// Why a click sends nothing: the manager is not in the room, or is the viewer.
std::optional<CString> FreeGiftRefusal(bool managerInRoom, LONG viewerId, LONG managerId);

// What the activity movie shows: a value with first = 300000 shows for 14
// seconds and then the base value comes back; any other cancels that return.
class CActivityValue {
public:
    static constexpr int kFlash = 300000, kRevertMs = 14000;

    enum class Revert { Start, Stop };
    struct Shown {
        int value;
        Revert revert;
    };
    Shown Show(int first, int second);
    int Base() const { return m_base; }
    int Value() const { return m_value; }

private:
    int m_base = 0, m_value = 0;
};

// The movie's "show" call with a value.
CString ActivityShowCall(int value);
