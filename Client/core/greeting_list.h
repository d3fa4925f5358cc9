// The user's greetings: per room, a text and its format, which the room
// shows when the user enters. Kept in Welcome\<user id>Greeting.xml.
#pragma once

#include "catalogue_records.h"

#include <string>
#include <string_view>
#include <vector>

class CGreetingList {
public:
    // The text of the room's first entry; empty when none.
    CString GetGreetingText(LONG roomId) const;
    // All zero, then the format of the room's last entry.
    void GetGreetingFormat(TextFormat& format, LONG roomId) const;
    // Replace the first entry's text or format; a room without an entry gets
    // one with a zero format or an empty text.
    void SetGreetingText(const CString& text, LONG roomId);
    void SetGreetingFormat(const TextFormat& format, LONG roomId);

    // The file's greetings replace the list; false, with the list empty,
    // when the bytes do not parse.
    bool ReadGreetings(std::string_view xml);
    // The file as the client writes it.
    std::string GreetingsXml() const;

    std::vector<GreetingEntry> Greetings;

private:
    GreetingEntry* FindFirst(LONG roomId);
};
