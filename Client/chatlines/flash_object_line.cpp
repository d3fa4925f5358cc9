/*
 * Builds the markup of a Flash object and has a chat pane show and start it as the room's game.
 */
#include "flash_object_line.h"

#include "chat_escape.h"
#include "chat_pane.h"

CString FlashObjectLine(const CString& height, const CString& width, const CString& movie)
{
    return u"<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" width= \"" + EscapeAttribute(width) +
           u"\" height=\"" + EscapeAttribute(height) + u"\" ><param name=\"movie\" value=\"" + EscapeAttribute(movie) +
           u"\"/><param name=\"wmode\" value=\"transparent\"/></object><br/>";
}

void WriteRoomGameLine(IChatPane& pane, const CString& height, const CString& width, const CString& movie)
{
    pane.WriteHtml(FlashObjectLine(height, width, movie));
    // The script plays the last Flash line in the document, so the line must be written first.
    pane.CallScript(kPlayRoomGameScript, CString());
}
