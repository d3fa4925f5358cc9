// The chat entries (the chat view's input box and the input bars) write in
// the user's chat format and hold its length limit.
#pragma once

#include "chat_rich_edit.h"
#include "text_format.h"

// The format as the entry's default and on the text it holds; 宋体 at 9.75
// points without a chosen face, 12 pixels without a height.
void ApplyChatEntryFormat(CChatRichEdit& edit, const TextFormat* format, long limit);
