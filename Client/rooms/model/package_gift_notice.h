// The room's texts for a package gift: the sender's own line for his own
// request, or a line for the room with its first-person form for the others.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <optional>

struct PackageGiftParties {
    bool ownRequest = false;   // the result of the viewer's own request
    bool senderHidden = false; // sent as 神秘人
    LONG senderId = 0, receiverId = 0;
    CString senderName, receiverName; // plain text, as the room lists them
    bool receiverIsViewer = false;
    bool receiverInRoom = false;
    LONG count = 0;
    CString unit, propName;
};

struct PackageGiftNotice {
    CString ownText;           // the own request's line; else empty
    CString roomText, firstPersonText;
};

// Names and the prop's texts are escaped for the chat's HTML. None when the
// receiver is neither the viewer nor in the room.
std::optional<PackageGiftNotice> BuildPackageGiftNotice(const PackageGiftParties& parties);
