// What the left pane's search box does with its text.
#pragma once

#include "cstring.h"

inline constexpr const char16_t* kSearchPrompt = u"请输入房间名称或者房间ID";
inline constexpr const char16_t* kSingleDigitRefused = u"不能搜索1位数字";

enum class SearchAction {
    None,   // empty, or one of the box's own prompts
    Refuse, // a single digit: the box says it cannot search that
    Search, // a room name or id for the search page
};

SearchAction ClassifySearch(const CString& text);
// The search page for the text; managers get "isys=1".
CString RoomSearchUrl(const CString& searchLink, const CString& text, DWORD role);
