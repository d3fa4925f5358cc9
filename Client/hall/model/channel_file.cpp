/*
 * Converts the channel list to and from a flat byte image and loads or saves that image as a file.
 * Parsing checks the header before it copies any record, and loading turns every failure into an
 * empty list. Records are copied in their memory layout, so a change to HallChannelRecord's layout
 * changes the file format.
 */
#include "channel_file.h"

#include "paths.h"

#include <cstring>

namespace {

constexpr size_t kHeaderSize = 8;
constexpr LONG kRecordSize = sizeof(HallChannelRecord);

// Builds the value from the highest byte down, whatever the alignment: 50 01 00 00 gives 0x150, or
// 336. The caller must make sure four bytes are there.
LONG ReadLong(std::string_view bytes, size_t at)
{
    DWORD value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<LONG>(value);
}

void AppendLong(std::string& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::optional<std::vector<HallChannelRecord>> ParseChannelFile(std::string_view bytes)
{
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    const LONG count = ReadLong(bytes, 0);
    const LONG recordSize = ReadLong(bytes, 4);
    // Compared as a record count so that a huge count cannot wrap the size.
    const size_t room = (bytes.size() - kHeaderSize) / kRecordSize;
    // Bytes left over are accepted: 780 bytes have room for (780 - 8) / 336 = 2 records, so a
    // count of 2 passes and 3 is refused.
    if (recordSize != kRecordSize || count < 0 || static_cast<size_t>(count) > room)
        return std::nullopt;
    std::vector<HallChannelRecord> records(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(records.data(), bytes.data() + kHeaderSize, records.size() * kRecordSize);
    return records;
}

std::string SerializeChannelFile(const std::vector<HallChannelRecord>& records)
{
    std::string out;
    out.reserve(kHeaderSize + records.size() * kRecordSize);
    AppendLong(out, static_cast<DWORD>(records.size()));
    AppendLong(out, kRecordSize);
    out.append(reinterpret_cast<const char*>(records.data()), records.size() * kRecordSize);
    return out;
}

CString ChannelFilePath() { return GetAppPath() + u"Profile\\ChnlInfo.dat"; }

std::vector<HallChannelRecord> LoadChannelFile(const CString& path)
{
    std::string bytes;
    if (!ReadFileBytes(NativePath(path), bytes))
        return {};
    auto records = ParseChannelFile(bytes);
    return records ? std::move(*records) : std::vector<HallChannelRecord>{};
}

bool SaveChannelFile(const CString& path, const std::vector<HallChannelRecord>& records)
{
    if (records.empty())
        return false;
    return WriteFileAtomic(NativePath(path), SerializeChannelFile(records));
}
