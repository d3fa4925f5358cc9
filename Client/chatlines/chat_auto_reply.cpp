/*
 * Picks the reply text from the viewer's preferences and builds the sentence that carries it.
 */
#include "chat_auto_reply.h"

#include "outgoing_text.h"

bool ChooseAutoReply(const IChatPreferences& preferences, CString& answer)
{
    const int status = preferences.AutoReplyStatus();
    const std::vector<CString>& saved = preferences.SavedAutoReplies();
    const int count = static_cast<int>(saved.size());
    // The status counts from 1: with three saved replies, 1 to 3 pick saved[0] to saved[2] and 4
    // the custom one.
    if (status >= 1 && status <= count)
        answer = saved[static_cast<size_t>(status - 1)];
    else if (status == count + 1)
        answer = preferences.CustomAutoReply();
    else
        return false;
    answer = LimitOutgoingText(answer);
    return true;
}

CString AutoReplyMessage(const CString& ownName, const CString& senderName, const CString& answer)
{
    // A sender without a name still gets the whole reply.
    return ownName + u" 对： " + senderName + u" 悄悄地说： " + answer;
}
