/*
 * Turns the command line into UpdateOptions: ParseCommandLine lower-cases a copy and asks ValueOf
 * for each key, and an absent key leaves its default.
 */
#include "update_options.h"

#include <cstdlib>

namespace {

bool ValueOf(const CString& line, const char16_t* key, CString& value)
{
    // In "type=1 hwnd=77" the key "type=" gives at 0, from 5 and end 6, so value is "1".
    int at = line.Find(key);
    if (at < 0)
        return false;
    int from = at + static_cast<int>(WideLength(key));
    int end = line.Find(u' ', from);
    value = end < 0 ? line.Mid(from) : line.Mid(from, end - from);
    return true;
}

long Number(const CString& text)
{
    std::string narrow;
    // A non-ASCII character becomes '?', where strtol stops; text without leading digits gives 0.
    for (char16_t c : text.str())
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return std::strtol(narrow.c_str(), nullptr, 10);
}

} // namespace

UpdateOptions ParseCommandLine(const CString& commandLine)
{
    CString line = commandLine;
    line.MakeLower();
    UpdateOptions o;
    o.visible = line.Find(u"hide") < 0;
    CString value;
    if (ValueOf(line, u"builderid=", value))
        o.builderId = value;
    if (ValueOf(line, u"hwnd=", value))
        o.callerWindow = Number(value);
    if (ValueOf(line, u"message=", value))
        o.answerMessage = static_cast<UINT>(Number(value));
    if (ValueOf(line, u"type=", value))
        o.type = static_cast<int>(Number(value));
    return o;
}
