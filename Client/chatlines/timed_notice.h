// The room's timed notice: its three sections and the picture link that the
// 720-second timer shows again.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"

// Divides a notice at pairs of line feeds (each searched within the first
// 512 characters): text, second text, picture address. Without a second
// pair the second text and the address are empty.
TimedNotice SplitTimedNotice(const CString& text);
// Only an http or https address is ever shown as the notice's picture.
bool IsWebAddress(const CString& address);
// The sections as they may be shown: texts escaped, the address kept only
// when it is a web address.
TimedNotice SafeTimedNotice(const TimedNotice& raw);
// "<div><a … href="signed buy link"><img … src="picture" /></a></div>".
CString TimedNoticePictureLink(const ChatContext& context, const CString& picture);
