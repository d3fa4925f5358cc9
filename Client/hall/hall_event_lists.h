// The rules of the hall's event, package and activity lists, without a
// window: which received events need their pictures fetched, which prop ids
// are kept, when the package pictures or the activity are fetched again,
// and the activity's page link.
#pragma once

#include "carrow_records.h"
#include "cstring.h"
#include "hall_list_records.h"

#include <string>
#include <utility>
#include <vector>

constexpr size_t kStreamEventBytes = 248;

// One EVENTUSER element of EventUser.xml: the badge of an event's users.
struct EventUserRecord {
    LONG ID = 0;
    LONG HAVELOGO = 0;
    WCHAR LOGOURL[512] = {};
    WCHAR NAME[64] = {};
    LONG HAVEPIC = 0;
    WCHAR PICURL[528] = {};
};
// Every EVENTUSER under every EVENT; empty when the text does not parse.
std::vector<EventUserRecord> ParseEventUsers(const std::string& xml);
// The events of EventUserRv.xml as the client writes it (body, list, one
// element per event); empty when it does not parse.
std::vector<EventRecord> ParseEventList(const std::string& xml);

// The 248-byte records of the event stream as 920-byte event records.
std::vector<EventRecord> EventRecordsFromStream(LONG count, const BYTE* records);

#pragma pack(push, 1)
struct EventDownloadItem {
    WCHAR picPath[260];     // 0
    WCHAR swfPath[260];     // 520
    WCHAR roomPicPath[260]; // 1040
};
#pragma pack(pop)
static_assert(sizeof(EventDownloadItem) == 1560);

// Received events that are new or whose ModifyTime changed.
std::vector<EventDownloadItem> EventDownloadsNeeded(const std::vector<EventRecord>& received,
                                                    const std::vector<EventRecord>& loaded);

constexpr LONG kDroppedPropId = 1066;
std::vector<std::pair<LONG, LONG>> KeptPropIds(const std::vector<std::pair<LONG, LONG>>& pairs);

struct KnownPackage {
    LONG id = 0;
    LONGLONG lastTime = 0;
};
// ID and LastTime of Package\package.xml's entries; empty when it does not parse.
std::vector<KnownPackage> ReadKnownPackages(const std::string& xml);
// A package that is new or re-timed needs the pictures fetched; a file
// that is missing does too.
bool PackageDownloadNeeded(bool fileExists, const std::vector<KnownPackage>& known,
                           const std::vector<PackageRecord>& received);

// The ActivityUrl setting with its "%d" replaced by the id; any other "%"
// in the link stays as it is.
CString ActivityPageLink(const CString& format, LONG id);
// "1,2,,3" -> 1, 2, 0, 3; an empty tail adds nothing.
std::vector<int> ParseNumberList(const char* text, size_t maxBytes);
// Nothing to fetch when the stored version is the record's and it is not active.
bool ActivityDownloadNeeded(bool iniExists, LONGLONG storedVersion, const ActivityRecord& activity);
