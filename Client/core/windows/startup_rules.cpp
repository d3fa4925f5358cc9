/*
 * Finds the room key in a lowercase copy of the command line and parses the number behind it.
 */
#include "startup_rules.h"


int RoomIdOfCommandLine(const CString& commandLine)
{
    CString lower = commandLine;
    lower.MakeLower();
    const int at = lower.Find(u"roomid=");
    if (at < 0)
        return 0;
    // In "/x RoomID=12 hide" the key is at 3, so the value starts at 10 and the cut leaves "12".
    CString value = commandLine.Mid(at + 7);
    const int space = value.Find(u' ');
    if (space >= 0)
        value = value.Left(space);
    // _wtol: leading blanks and a sign, then digits; anything else ends it.
    long number = 0;
    int i = 0;
    bool negative = false;
    if (i < value.GetLength() && (value[i] == u'-' || value[i] == u'+'))
        negative = value[i++] == u'-';
    for (; i < value.GetLength() && value[i] >= u'0' && value[i] <= u'9'; ++i)
        number = number * 10 + (value[i] - u'0');
    return static_cast<int>(negative ? -number : number);
}
