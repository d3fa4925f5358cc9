// The gift catalogue: the partner site's catalogue file read into lists, the
// lookup by prop id, the pictures a new catalogue needs, and the swap that
// makes an incoming catalogue the current one.
#pragma once

#include "cstring.h"
#include "prop_records.h"

#include <list>
#include <string_view>
#include <vector>

struct GiftCatalogue {
    std::vector<PropCategory> categories;
    std::list<PropInfo> props;
};

// The root's first child holds the categories and its next sibling the
// props, whatever their names. A missing attribute reads as 0 or empty, a
// text longer than its field is cut; a document that does not parse is an
// empty catalogue.
GiftCatalogue ReadGiftCatalogue(std::string_view xmlBytes);

// Reads the file at the full path; a missing file is created empty, any
// other file is left as it is.
GiftCatalogue LoadGiftCatalogueFile(const CString& path);

// A copy of the first entry with the id; false leaves `out` untouched.
bool FindProp(const std::list<PropInfo>& props, LONG propId, PropInfo& out);

// The files of one gift whose pictures must be fetched; an empty name is a
// file not wanted.
struct GiftImageJob {
    WCHAR picture[256];   // "%d_6.png"
    WCHAR animation[260]; // "%d_1.gif"
    WCHAR flash[260];     // "%d.swf"
    WCHAR small[260];     // "%d_4.png"
};

// A job for every incoming entry the current list does not hold with the
// same id and change time. `secondSite` is the partner site whose category 4
// gifts have small pictures too.
std::vector<GiftImageJob> CollectMissingImages(const std::list<PropInfo>& incoming,
                                               const std::list<PropInfo>& current, bool secondSite);

// Moves a complete incoming catalogue into the current one and leaves the
// incoming lists empty; false, and nothing changed, when either incoming
// list is empty.
bool SwapInCatalogue(GiftCatalogue& current, GiftCatalogue& incoming);

// Copies at most capacity - 1 characters and a terminator.
void CopyPropText(WCHAR* field, size_t capacity, std::u16string_view text);
