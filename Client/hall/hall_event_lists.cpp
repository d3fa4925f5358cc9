/*
 * Turns the event, package and activity data from XML text or stream bytes into records, and
 * decides by comparing them with what is stored whether a download is due. The parsers hand their
 * lists to the "needed" functions, which match by id and then compare times for equality, so an
 * older time counts as a change just like a newer one. Nothing here keeps state or touches files;
 * text that does not parse gives an empty list.
 */
#include "hall_event_lists.h"

#include "textconv.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The source may fill all its bytes without a terminator, so the length is bounded by size. Text
// longer than N - 1 characters is cut, and the zeroed rest of the field ends it.
template <size_t N>
void AnsiField(WCHAR (&field)[N], const BYTE* bytes, size_t size)
{
    size_t length = strnlen(reinterpret_cast<const char*>(bytes), size);
    std::u16string wide = AnsiToWide(std::string_view(reinterpret_cast<const char*>(bytes), length));
    std::memset(field, 0, sizeof field);
    std::copy_n(wide.begin(), std::min(wide.size(), N - 1), field);
}

// Copies up to the first NUL, the end of the source or 64 characters, whichever comes first; the
// target is zeroed, so it stays terminated.
template <size_t N, size_t M>
void CopyPath(WCHAR (&to)[N], const WCHAR (&from)[M])
{
    size_t length = 0;
    while (length < M && length < 64 && from[length])
        ++length;
    std::memset(to, 0, sizeof to);
    std::copy_n(from, std::min(length, N - 1), to);
}

// Copied bytewise because a record in the stream need not be aligned for a LONG.
LONG Read32(const BYTE* at)
{
    LONG value;
    std::memcpy(&value, at, 4);
    return value;
}

} // namespace

namespace {

// An absent attribute reads as an empty string in pugixml, which leaves the field all zeros.
template <size_t N>
void Utf8Attribute(WCHAR (&field)[N], const pugi::xml_node& node, const char* name)
{
    std::u16string wide = Utf8ToWide(node.attribute(name).as_string());
    std::memset(field, 0, sizeof field);
    std::copy_n(wide.begin(), std::min(wide.size(), N - 1), field);
}

} // namespace

std::vector<EventUserRecord> ParseEventUsers(const std::string& xml)
{
    std::vector<EventUserRecord> users;
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size()))
        return users;
    for (const pugi::xpath_node& found : document.select_nodes("//EVENT/EVENTUSER")) {
        pugi::xml_node node = found.node();
        EventUserRecord user;
        user.ID = node.attribute("ID").as_int();
        user.HAVELOGO = node.attribute("HAVELOGO").as_int();
        Utf8Attribute(user.LOGOURL, node, "LOGOURL");
        Utf8Attribute(user.NAME, node, "NAME");
        user.HAVEPIC = node.attribute("HAVEPIC").as_int();
        Utf8Attribute(user.PICURL, node, "PICURL");
        users.push_back(user);
    }
    return users;
}

std::vector<EventRecord> ParseEventList(const std::string& xml)
{
    std::vector<EventRecord> events;
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size()))
        return events;
    // pugixml's default parsing drops the XML declaration and comments, so the first child is the
    // root element (the body), its first child the list, and each child of that an event.
    for (pugi::xml_node node : document.first_child().first_child().children()) {
        EventRecord event{};
        event.ID = node.attribute("ID").as_int();
        Utf8Attribute(event.Name, node, "Name");
        Utf8Attribute(event.PICPATH, node, "PICPATH");
        Utf8Attribute(event.ROOMPICPATH, node, "ROOMPICPATH");
        Utf8Attribute(event.SWFPATH, node, "SWFPATH");
        event.ModifyTime = node.attribute("ModifyTime").as_int();
        events.push_back(event);
    }
    return events;
}

std::vector<EventRecord> EventRecordsFromStream(LONG count, const BYTE* records)
{
    std::vector<EventRecord> events;
    for (LONG i = 0; records && i < count; ++i) {
        // Record 2 starts at byte 496. The fields read end at byte 232 of the 248, and the rest is
        // skipped. The caller must supply count whole records, as only a null pointer is checked
        // here.
        const BYTE* r = records + static_cast<size_t>(i) * kStreamEventBytes;
        EventRecord event{};
        event.ID = Read32(r);
        AnsiField(event.Name, r + 4, 32);
        AnsiField(event.PICPATH, r + 36, 64);
        AnsiField(event.ROOMPICPATH, r + 100, 64);
        AnsiField(event.SWFPATH, r + 164, 64);
        event.ModifyTime = Read32(r + 228);
        events.push_back(event);
    }
    return events;
}

std::vector<EventDownloadItem> EventDownloadsNeeded(const std::vector<EventRecord>& received,
                                                    const std::vector<EventRecord>& loaded)
{
    std::vector<EventDownloadItem> items;
    for (const EventRecord& event : received) {
        // Id and time must match in the same loaded entry. Events that are loaded but no longer
        // received add nothing to the result.
        bool current = std::any_of(loaded.begin(), loaded.end(), [&](const EventRecord& known) {
            return known.ID == event.ID && known.ModifyTime == event.ModifyTime;
        });
        if (current)
            continue;
        EventDownloadItem item{};
        CopyPath(item.picPath, event.PICPATH);
        CopyPath(item.swfPath, event.SWFPATH);
        CopyPath(item.roomPicPath, event.ROOMPICPATH);
        items.push_back(item);
    }
    return items;
}

std::vector<std::pair<LONG, LONG>> KeptPropIds(const std::vector<std::pair<LONG, LONG>>& pairs)
{
    std::vector<std::pair<LONG, LONG>> kept;
    // Only the first number of a pair is tested; the order of the kept pairs stays.
    for (const auto& pair : pairs)
        if (pair.first != kDroppedPropId)
            kept.push_back(pair);
    return kept;
}

std::vector<KnownPackage> ReadKnownPackages(const std::string& xml)
{
    std::vector<KnownPackage> known;
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size()))
        return known;
    for (pugi::xml_node node : document.first_child().first_child().children())
        known.push_back({node.attribute("ID").as_int(), node.attribute("LastTime").as_llong()});
    return known;
}

bool PackageDownloadNeeded(bool fileExists, const std::vector<KnownPackage>& known,
                           const std::vector<PackageRecord>& received)
{
    if (!fileExists)
        return true;
    // With the file present but no entries read from it, no download is asked for, whatever was
    // received.
    if (known.empty())
        return false;
    for (const PackageRecord& package : received) {
        auto match = std::find_if(known.begin(), known.end(),
                                  [&](const KnownPackage& k) { return k.id == package.packageId; });
        // One new or re-timed package is enough for the whole answer. A known package absent from
        // the received list does not count.
        if (match == known.end() || match->lastTime != package.modifyTime)
            return true;
    }
    return false;
}

CString ActivityPageLink(const CString& format, LONG id)
{
    CString link = format;
    // Only the first "%d" is replaced: "p?a=%d&b=%d" with id 7 becomes "p?a=7&b=%d". The link is
    // cut and joined rather than used as a format, so sequences such as "%20" are not read as
    // format codes.
    int at = link.Find(u"%d");
    if (at >= 0) {
        CString number;
        number.Format(u"%d", id);
        link = link.Left(at) + number + link.Mid(at + 2);
    }
    return link;
}

std::vector<int> ParseNumberList(const char* text, size_t maxBytes)
{
    std::vector<int> numbers;
    if (!text)
        return numbers;
    // The field may lack a terminator, so at most maxBytes are read.
    std::string list(text, strnlen(text, maxBytes));
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // atoi turns an empty item into 0. For "4," the loop adds 4, sets start to 2, the list's
        // size, and ends without a further 0.
        numbers.push_back(std::atoi(item.c_str()));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return numbers;
}

bool ActivityDownloadNeeded(bool iniExists, LONGLONG storedVersion, const ActivityRecord& activity)
{
    // All three conditions must hold to skip the download, so an active activity is fetched each
    // time even when its version is already stored.
    return !(iniExists && storedVersion == activity.createTime && activity.isActive == 0);
}
