/*
 * Turns server paths and catalogue entries into pairs of a local file name and a remote path,
 * without fetching anything. PlainFileName is the common gate: names taken from a path pass
 * through it before they are used. The callers differ in what they do with a refusal: gift
 * pictures and movies skip the entry, while an event run fails as a whole.
 */
#include "resource_names.h"

#include "format_text.h"
#include "xml_file.h"

#include <string>

namespace {

// Borrows the string's buffer, so the CString must outlive the view and stay unchanged meanwhile.
std::u16string_view View(const CString& text)
{
    return {text.GetString(), static_cast<size_t>(text.GetLength())};
}

// The pattern must hold exactly one "%s". The name is passed as an argument, so a percent sign in
// it is not read as a format.
CString Remote(const char16_t* pattern, const CString& name)
{
    return FormatText(pattern, name.GetString());
}

} // namespace

std::optional<CString> PlainFileName(const CString& serverPath)
{
    const std::u16string_view path = View(serverPath);
    const size_t slash = path.find_last_of(u"/\\");
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    // A path that ends in a slash leaves an empty name and is refused as well; "a/b.png" gives
    // "b.png".
    if (name.empty() || name == u"." || name == u".." || name.find(u':') != std::u16string_view::npos)
        return std::nullopt;
    return CString(name);
}

std::optional<CString> EventMovieName(const CString& swfPath)
{
    // The cut comes before the name is taken, so a file name that runs past the 128th character is
    // shortened.
    return PlainFileName(swfPath.Left(128));
}

std::vector<CString> EventMoviesFor(std::string_view eventListXml, DWORD eventWord)
{
    std::vector<CString> movies;
    pugi::xml_document document;
    if (!ParseXml(eventListXml, document))
        return movies;
    // pugixml answers missing nodes with empty ones, so a root without children simply gives no
    // movies.
    for (const pugi::xml_node event : document.document_element().first_child().children()) {
        const int id = event.attribute("ID").as_int();
        const pugi::xml_attribute swf = event.attribute("SWFPATH");
        // The range test must come before the shift, since shifting a 32-bit value by 32 or more
        // is undefined. A missing ID reads as 0 and is skipped here too. An event word of 5
        // selects IDs 1 and 3.
        if (id < 1 || id > 32 || !(eventWord & (1u << (id - 1))) || !swf)
            continue;
        if (const auto name = EventMovieName(XmlWide(swf.as_string())))
            movies.push_back(*name);
    }
    return movies;
}

GiftImageSite GiftImageSiteFor(LONG partnerId, LONG ownPartnerId, bool ktv)
{
    // Tested before ktv, so partner 0 and the client's own partner use "Item" even when ktv is
    // set.
    if (partnerId == 0 || partnerId == ownPartnerId)
        return {u"Item", u"gift/Qz/%s"};
    if (ktv)
        return {u"Item_KTV", u"gift/Rv/%s"};
    return {FormatText(u"Item%d", static_cast<int>(partnerId)), u"gift/Rv/%s"};
}

std::vector<ResourceRequest> GiftImageRequests(const std::vector<GiftImageJob>& jobs, const GiftImageSite& site)
{
    std::vector<ResourceRequest> requests;
    for (const GiftImageJob& job : jobs) {
        // The order of the fields fixes the order of the requests. Only the file name survives:
        // with the "gift/Rv/%s" pattern, "a/1.png" is stored as "1.png" and requested as
        // "gift/Rv/1.png".
        for (const WCHAR* field : {job.picture, job.animation, job.flash, job.small}) {
            const auto name = PlainFileName(CString(field));
            if (name)
                requests.push_back({*name, Remote(site.remotePattern, *name)});
        }
    }
    return requests;
}

std::optional<std::vector<ResourceRequest>> EventRequests(const std::vector<EventPaths>& events)
{
    std::vector<ResourceRequest> requests;
    for (const EventPaths& event : events) {
        for (const CString* path : {&event.roomPicture, &event.flash, &event.picture}) {
            if (path->IsEmpty())
                continue;
            const auto name = PlainFileName(*path);
            // One bad path discards the requests already gathered, whereas an empty event list
            // still gives an empty run rather than nullopt.
            if (!name)
                return std::nullopt;
            requests.push_back({*name, Remote(u"Res/images/act/%s", *name)});
        }
    }
    return requests;
}

std::optional<PackageRun> PackageRequests(const std::vector<CString>& pictureUrls)
{
    if (pictureUrls.empty())
        return std::nullopt;
    // Splits at the first slash behind the scheme. Without a slash the whole rest is the host and
    // the path is empty. The returned view points into the URL's own string.
    const auto pathOf = [](const CString& url, CString* host) {
        std::u16string_view rest = View(url);
        if (rest.find(u"http://") != std::u16string_view::npos)
            rest.remove_prefix(std::min<size_t>(7, rest.size()));
        const size_t slash = rest.find(u'/');
        if (host)
            *host = CString(rest.substr(0, slash));
        return slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
    };
    PackageRun run;
    const std::u16string_view firstPath = pathOf(pictureUrls.front(), &run.host);
    if (const auto first = PlainFileName(CString(firstPath)))
        run.requests.push_back({*first, CString(firstPath)});
    for (size_t i = 0; i < pictureUrls.size(); ++i) {
        const auto file = PlainFileName(CString(pathOf(pictureUrls[i], nullptr)));
        const std::u16string_view name = file ? View(*file) : std::u16string_view();
        const size_t underscore = name.find(u'_');
        // The base is the part before the first underscore. A first record "host/pics/12_6.png"
        // gives base "12" and requests "pics/12_6.png", "gift/Rv/12_4.png" and "gift/Rv/12_1.gif",
        // in that order.
        const CString base(underscore == std::u16string_view::npos ? std::u16string_view() : name.substr(0, underscore));
        for (const char16_t* suffix : {u"_6.png", u"_4.png", u"_1.gif"}) {
            if (i == 0 && std::u16string_view(suffix) == u"_6.png")
                continue; // the first record's own path came first
            const CString local = base + suffix;
            run.requests.push_back({local, u"gift/Rv/" + local});
        }
    }
    return run;
}
