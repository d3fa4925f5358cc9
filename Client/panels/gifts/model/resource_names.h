// The files the picture downloaders fetch: local names, remote paths and
// folders of the gift, event and package pictures.
#pragma once

#include "cstring.h"
#include "gift_catalogue.h"

#include <optional>
#include <string_view>
#include <vector>

// The part of a server path behind its last "/" or "\", kept only when it
// is a plain file name: not empty, no drive prefix, not "." or "..".
std::optional<CString> PlainFileName(const CString& serverPath);

// The event movie a badge plays, as a name inside the program's "Event\"
// folder: the plain name of the event's SWFPATH (at most 128 characters),
// so a downloaded list cannot point outside it.
std::optional<CString> EventMovieName(const CString& swfPath);

// The event movies a user's badges play, in list order: each event of the
// event list (the root's first child's children) with an ID n from 1 to 32
// whose bit n - 1 is set in the user's event word and whose SWFPATH gives a
// plain name. A list that does not parse plays nothing.
std::vector<CString> EventMoviesFor(std::string_view eventListXml, DWORD eventWord);

struct ResourceRequest {
    CString localName;
    CString remotePath;
};

// The gift picture downloader's folder ("Item", "Item<partner>" or
// "Item_KTV") and remote pattern by the room's partner.
struct GiftImageSite {
    CString folder;
    const char16_t* remotePattern; // contains one "%s"
};
GiftImageSite GiftImageSiteFor(LONG partnerId, LONG ownPartnerId, bool ktv);

// The requests of a gift picture run, in step order (four names per job,
// empty names and names that are not plain skipped).
std::vector<ResourceRequest> GiftImageRequests(const std::vector<GiftImageJob>& jobs, const GiftImageSite& site);

// One event's pictures: room picture, Flash file, picture, empty paths
// skipped; a path that gives no plain name is nullopt (the run fails).
struct EventPaths {
    CString picture, flash, roomPicture;
};
std::optional<std::vector<ResourceRequest>> EventRequests(const std::vector<EventPaths>& events);

// A package prop's picture URL: the host and, for each record, the three
// pictures "%s_6.png", "%s_4.png", "%s_1.gif" of its base name under
// "gift/Rv/". The first request of the first record takes the URL's own
// path. Nothing when the list is empty.
struct PackageRun {
    CString host;
    std::vector<ResourceRequest> requests;
};
std::optional<PackageRun> PackageRequests(const std::vector<CString>& pictureUrls);
