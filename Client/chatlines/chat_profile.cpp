/*
 * Holds the two constant tables that let one set of line builders write for both the chat view and
 * the chat bar. A builder takes a span by its NoticeLink index and fills in the printf
 * placeholders, so the tables must agree in everything but style and flags. Both are filled by
 * position, in the field order of ChatProfile.
 */
#include "chat_profile.h"

// Of the five flags this profile sets just underline. The spans stand in NoticeLink order: index
// 6, Watch, takes span id, user id, mode and span id again.
const ChatProfile& ChatViewProfile()
{
    // Built once at the first call and shared from then on, so callers may keep the reference. A
    // NoticeLink value added without a string here would leave a null pointer at the end of the
    // array.
    static const ChatProfile profile = {
        false, true, false, false, false,
        {
            u"<span style=\"CURSOR: hand; color: #7e29be;  text-decoration:underline;\" onclick=\"window.external.VIP('%d')\">",
            u"<span style=\"CURSOR: hand; color: #7e29be;  text-decoration:underline;\" onclick=\"window.external.Login()\">",
            u"<span style=\"CURSOR: hand; color: #7e29be;  text-decoration:underline;\" onclick=\"window.external.Register()\">",
            u"<span style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" onclick=\"window.external.Allow('%d', '%d')\">",
            u"<span style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" onclick=\"window.external.Refuse('%d', '%d')\">",
            u"<span id = \"%s\" style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" onclick=\"window.external.Apply('%d', '%s')\">",
            u"<span id = \"%s\" style=\"CURSOR: hand; color: #7e29be; text-decoration:underline; \" onclick=\"window.external.Watch('%d', '%d', '%s')\">",
            u"<span style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" onclick=\"window.external.VIP('%d')\">",
            u"<span style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" onclick=\"window.external.AllowInviteDDZ('%d', '%d')\">",
            u"<span id = \"%s\" style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" onclick=\"window.external.RefuseInviteDDZ('%d', '%d', '%s')\">",
        },
        u"<a style=\"color:red;text-decoration:underline;cursor:pointer;\" target=\"blank\" href=\"",
        u"#7e29be",
    };
    return profile;
}

// The reverse of the view's flags: all but underline are set, and the spans carry no underline
// either.
const ChatProfile& ChatBarProfile()
{
    // Each span calls the same page function with the same placeholders in the same order as in
    // ChatViewProfile. Change a placeholder in both tables and in the code that fills it, or the
    // arguments no longer match. The link opening stops inside the href quotes, so the address
    // must be escaped and the quote and tag closed after it.
    static const ChatProfile profile = {
        true, false, true, true, true,
        {
            u"<span style=\"CURSOR: hand; color: #c807d9;\" onclick=\"window.external.VIP('%d')\">",
            u"<span style=\"CURSOR: hand; color: #c807d9;\" onclick=\"window.external.Login()\">",
            u"<span style=\"CURSOR: hand; color: #c807d9; \" onclick=\"window.external.Register()\">",
            u"<span style=\"CURSOR: hand; color: #c807d9;\" onclick=\"window.external.Allow('%d', '%d')\">",
            u"<span style=\"CURSOR: hand; color: #c807d9;\" onclick=\"window.external.Refuse('%d', '%d')\">",
            u"<span id = \"%s\" style=\"CURSOR: hand; color: #c807d9;\" onclick=\"window.external.Apply('%d', '%s')\">",
            u"<span id = \"%s\" style=\"CURSOR: hand; color: #c807d9; \" onclick=\"window.external.Watch('%d', '%d', '%s')\">",
            u"<span style=\"CURSOR: hand; color: #c807d9; \" onclick=\"window.external.VIP('%d')\">",
            u"<span style=\"CURSOR: hand; color: #c807d9;\" onclick=\"window.external.AllowInviteDDZ('%d', '%d')\">",
            u"<span id = \"%s\" style=\"CURSOR: hand; color: #c807d9; \" onclick=\"window.external.RefuseInviteDDZ('%d', '%d', '%s')\">",
        },
        u"<a style=\"color:red;cursor:pointer;\" target=\"blank\" href=\"",
        u"#c807d9",
    };
    return profile;
}
