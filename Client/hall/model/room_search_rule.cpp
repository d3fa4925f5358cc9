/*
 * Sorts the search box's text into ignored, refused or searched, and builds the search page's
 * address.
 */
#include "room_search_rule.h"

#include "hall_page_links.h"

SearchAction ClassifySearch(const CString& text)
{
    if (text.IsEmpty() || text == kSearchPrompt || text == kSingleDigitRefused)
        return SearchAction::None;
    // Only a lone digit is refused: "7" is, while "42" and a one-letter name are searched.
    if (text.GetLength() == 1 && text.GetAt(0) >= u'0' && text.GetAt(0) <= u'9')
        return SearchAction::Refuse;
    return SearchAction::Search;
}

CString RoomSearchUrl(const CString& searchLink, const CString& text, DWORD role)
{
    return WithManagerFlag(searchLink + text, role);
}
