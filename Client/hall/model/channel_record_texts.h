// The texts of a channel record, read within their fields: a name or page
// address without its terminating zero (from a damaged file or a server)
// stops at the end of its field instead of running into the next one.
#pragma once

#include "carrow_records.h"
#include "cstring.h"

CString ChannelName(const HallChannelRecord& record);
CString ChannelPageUrl(const HallChannelRecord& record);

// The fields the hall reads, under the names it gives them.
inline int ChannelLevel(const HallChannelRecord& record) { return record.tag75; }
inline bool ChannelShowsCount(const HallChannelRecord& record) { return record.tag76 == 3; }
inline LONG ChannelParentId(const HallChannelRecord& record) { return record.tag77; }
inline COLORREF ChannelTextColor(const HallChannelRecord& record) { return static_cast<COLORREF>(record.tag79); }
