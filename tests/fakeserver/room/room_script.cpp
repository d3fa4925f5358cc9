/*
 * Turns a room script into timed pushes, each holding either a finished frame or an arriving user.
 * ReadRoomScript walks the text and hands each line with content to ReadLine, which reads the
 * time, the action and the room in that order and then the fields of that action. Records come
 * from the writers in room_records.h and are wrapped as room items or as 0x200E notices. An error
 * travels back as a message, empty on success, and the first bad line ends the reading.
 */
#include "room_script.h"

#include "room_records.h"

#include <cstdlib>
#include <sstream>

namespace fake {

namespace {

// The frame the server sends only for its items.
constexpr int32_t kItemsFrame = 0x2010;

// Base 0 takes decimal, 0x for hexadecimal and a leading 0 for octal, so "010" is 8. The whole
// text must be a number. Empty text needs its own test because strtoll then stops at the
// terminator, just as it does after a good number. The out value is written even on failure.
bool Number(const std::string& text, int64_t& out)
{
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && *end == '\0';
}

// Two characters make a byte, so "0aff" gives 2 bytes and an odd length is refused. On a bad pair
// the bytes before it remain in out.
bool Hex(const std::string& text, std::string& out)
{
    if (text.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        std::string pair = text.substr(i, 2);
        long byte = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0')
            return false;
        out += static_cast<char>(byte);
    }
    return true;
}

// "ID:NAME"
bool Named(const std::string& text, int32_t& id, std::string& name)
{
    // The first colon splits, so the name may hold further colons, or be empty.
    size_t colon = text.find(':');
    int64_t n = 0;
    if (colon == std::string::npos || !Number(text.substr(0, colon), n))
        return false;
    id = static_cast<int32_t>(n);
    name = text.substr(colon + 1);
    return true;
}

// A cursor over one line: each call consumes what it reads, so the order of calls is the order of
// the fields. Int uses up its word even when that is not a number.
class Line {
public:
    explicit Line(const std::string& text) : m_in(text) {}
    bool Word(std::string& out) { return static_cast<bool>(m_in >> out); }
    bool Int(int32_t& out)
    {
        std::string word;
        int64_t n = 0;
        if (!Word(word) || !Number(word, n))
            return false;
        out = static_cast<int32_t>(n);
        return true;
    }
    // The rest of the line without its leading blanks.
    std::string Rest()
    {
        // Once the words have reached the line's end, getline leaves this empty, which is how an
        // omitted gift note becomes an empty text.
        std::string rest;
        std::getline(m_in, rest);
        size_t start = rest.find_first_not_of(" \t");
        return start == std::string::npos ? std::string() : rest.substr(start);
    }

private:
    std::istringstream m_in;
};

// One line into a push; an empty message when it is sound.
std::string ReadLine(const std::string& text, TimedPush& push)
{
    Line line(text);
    std::string seconds, action;
    if (!line.Word(seconds) || !line.Word(action))
        return "needs SECONDS ACTION ROOM ...";
    // Fractions such as "2.5" are accepted, but the word must be used up to its end.
    char* end = nullptr;
    push.atSeconds = std::strtod(seconds.c_str(), &end);
    if (*end != '\0' || push.atSeconds < 0)
        return "not a time: " + seconds;
    if (!line.Int(push.roomId))
        return action + ": needs a room";
    // Word 4 of the header carries the room, so push.roomId has to be read before this is called.
    auto itemFrame = [&](int16_t type, const std::string& data) {
        return WriteRoomFrame(kItemsFrame, RoomItemBytes(type, data), {{4, push.roomId}});
    };
    if (action == "gift") {
        GiftNotice g;
        std::string sender, receiver;
        if (!line.Word(sender) || !line.Word(receiver) || !Named(sender, g.senderId, g.senderName) ||
            !Named(receiver, g.receiverId, g.receiverName) || !line.Int(g.propId) || !line.Int(g.units))
            return "gift: needs SENDER:NAME RECEIVER:NAME PROP COUNT";
        // The script has one COUNT, so the direct line and the summary show the same number.
        g.count = g.units;
        g.roomId = push.roomId;
        g.note = line.Rest();
        push.frame = NotifyFrame(1, WriteGiftNotice(g));
        return {};
    }
    if (action == "broadcast") {
        std::string message = line.Rest();
        if (message.empty())
            return "broadcast: needs a text";
        push.frame = itemFrame(7, WriteHorn(5, "系统", 1, message));
        return {};
    }
    if (action == "manager-horn" || action == "horn") {
        std::string name, message;
        // The name is a single word; blanks can stand only in the message. Rest runs only after
        // the name was read.
        if (!line.Word(name) || (message = line.Rest()).empty())
            return action + ": needs NAME TEXT";
        push.frame = action == "horn" ? itemFrame(26, WriteHorn(3, name, 0, message))
                                      : itemFrame(7, WriteHorn(5, name, 4, message));
        return {};
    }
    if (action == "car") {
        int32_t user = 0, number = 0;
        std::string name;
        if (!line.Int(user) || !line.Int(number) || (name = line.Rest()).empty())
            return "car: needs USER NUMBER NAME";
        push.frame = itemFrame(25, WriteCarRecord(user, number, name));
        return {};
    }
    if (action == "user") {
        WireUser u;
        if (!line.Int(u.userId) || !line.Word(u.name) || !line.Int(u.roleWord))
            return "user: needs ID NAME ROLE";
        // The trailing numbers are optional from the right: the first one absent ends the loop and
        // leaves the others 0, while a word that is not a number rejects the line. Week and month
        // are read as 32 bits so that one pointer list serves all four, then narrowed to the
        // 16-bit fields.
        int32_t week = 0, month = 0;
        for (int32_t* field : {&u.wordB, &u.wordA, &week, &month}) {
            std::string word;
            int64_t n = 0;
            if (!line.Word(word))
                break;
            if (!Number(word, n))
                return "user: not a number: " + word;
            *field = static_cast<int32_t>(n);
        }
        u.pair1 = static_cast<uint16_t>(week);
        u.pair2 = static_cast<uint16_t>(month);
        push.arrival = u;
        return {};
    }
    if (action == "item" || action == "notice") {
        int32_t kind = 0;
        std::string hex, data;
        if (!line.Int(kind) || !line.Word(hex) || !Hex(hex, data))
            return action + ": needs " + (action == "item" ? "TYPE" : "SUB") + " HEX";
        // Only the item frame names the room in its header; for a notice the room is kept in
        // push.roomId alone.
        push.frame = action == "item" ? itemFrame(static_cast<int16_t>(kind), data) : NotifyFrame(kind, data);
        return {};
    }
    return "unknown action " + action;
}

} // namespace

// Pushes are appended to out, which is not cleared, and those before a bad line stay there when
// the result is false.
bool ReadRoomScript(const std::string& text, std::vector<TimedPush>& out, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // text.
    for (int number = 1; std::getline(in, line); ++number) {
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        // With CRLF line ends the carriage return would otherwise become part of a text that runs
        // to the line's end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        TimedPush push;
        std::string problem = ReadLine(line.substr(start), push);
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        out.push_back(std::move(push));
    }
    return true;
}

} // namespace fake
