// Profile\ChnlInfo.dat: the last channel list the hall sent, so that the
// channel tree shows at start before the hall answers. Little-endian: the
// record count, the record size (336) and the records unchanged.
#pragma once

#include "carrow_records.h"
#include "cstring.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Null when the header is damaged: another record size, a negative count or
// more records than the bytes hold.
std::optional<std::vector<HallChannelRecord>> ParseChannelFile(std::string_view bytes);
std::string SerializeChannelFile(const std::vector<HallChannelRecord>& records);

// The file of the program folder.
CString ChannelFilePath();
// Empty when the file is missing or damaged.
std::vector<HallChannelRecord> LoadChannelFile(const CString& path);
// Nothing is written for an empty list, so a stored list is never lost to one.
bool SaveChannelFile(const CString& path, const std::vector<HallChannelRecord>& records);
