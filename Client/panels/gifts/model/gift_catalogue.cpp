/*
 * Turns catalogue XML into category and prop lists, works out which picture files a newer
 * catalogue calls for, and replaces the held lists with new ones. ReadGiftCatalogue does the
 * parsing, and LoadGiftCatalogueFile feeds it from disk. CollectMissingImages compares incoming
 * props with current ones, so it has to run before SwapInCatalogue, which empties the incoming
 * lists. Failures show up as empty lists, and the swap refuses those.
 */
#include "gift_catalogue.h"

#include "format_text.h"
#include "paths.h"
#include "xml_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Decimal conversion of the leading digits, 0 when there are none.
LONG Number(const pugi::xml_node& node, const char* name)
{
    const char* text = node.attribute(name).as_string();
    const long long value = std::strtoll(text, nullptr, 10);
    // Clamping keeps an oversized number at the limit instead of wrapping: 3000000000 becomes
    // 2147483647.
    return static_cast<LONG>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void Text(const pugi::xml_node& node, const char* name, WCHAR* field, size_t capacity)
{
    // The text is widened first, so the capacity counts WCHARs and not bytes of the XML.
    const CString text = XmlWide(node.attribute(name).as_string());
    CopyPropText(field, capacity, std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

// These ids get no small picture, unless their entry has a SWFPATH.
constexpr LONG kNoSmallPicture[] = {2058, 2067, 2088, 2108, 2109, 2110};
constexpr LONG kSecondSiteCategory = 4;

} // namespace

void CopyPropText(WCHAR* field, size_t capacity, std::u16string_view text)
{
    // With no room even for a terminator nothing is written; capacity - 1 would wrap to a huge
    // number.
    if (capacity == 0)
        return;
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, field);
    // Zeroing the whole remainder both terminates the text and clears older content. With capacity
    // 4, "abcdef" is stored as "abc" and one zero.
    std::fill(field + n, field + capacity, u'\0');
}

GiftCatalogue ReadGiftCatalogue(std::string_view xmlBytes)
{
    GiftCatalogue catalogue;
    pugi::xml_document document;
    if (!ParseXml(xmlBytes, document))
        return catalogue;
    // Both lists are found by position alone. If either node is absent, pugixml gives an empty
    // handle whose children loop runs zero times.
    const pugi::xml_node categoryList = document.document_element().first_child();
    for (pugi::xml_node node : categoryList.children()) {
        PropCategory category{};
        category.Index = Number(node, "Index");
        category.ID = Number(node, "ID");
        Text(node, "Name", category.Name, std::size(category.Name));
        catalogue.categories.push_back(category);
    }
    LONG running = 0;
    for (pugi::xml_node node : categoryList.next_sibling().children()) {
        PropInfo prop{};
        // Numbered from 1 in file order, not read from an attribute.
        prop.runningNumber = ++running;
        prop.ID = Number(node, "ID");
        Text(node, "Name", prop.Name, std::size(prop.Name));
        prop.Opflag = Number(node, "Opflag");
        Text(node, "PICPATH", prop.PICPATH, std::size(prop.PICPATH));
        Text(node, "GIFPATH", prop.GIFPATH, std::size(prop.GIFPATH));
        Text(node, "UNIT", prop.UNIT, std::size(prop.UNIT));
        prop.category = Number(node, "category");
        prop.width = Number(node, "width");
        prop.height = Number(node, "height");
        prop.PRICEDOT = Number(node, "PRICEDOT");
        prop.PRICEOLD = Number(node, "PRICEOLD");
        prop.PRICECOIN = Number(node, "PRICECOIN");
        prop.SHOWSEC = Number(node, "SHOWSEC");
        prop.RECVDOT = Number(node, "RECVDOT");
        prop.RECVCOIN = Number(node, "RECVCOIN");
        prop.RECV = Number(node, "RECV");
        prop.Lucky = Number(node, "Lucky");
        Text(node, "SWFPATH", prop.SWFPATH, std::size(prop.SWFPATH));
        prop.swfwidth = Number(node, "swfwidth");
        prop.swfheight = Number(node, "swfheight");
        prop.ModifyTime = Number(node, "ModifyTime");
        catalogue.props.push_back(prop);
    }
    return catalogue;
}

GiftCatalogue LoadGiftCatalogueFile(const CString& path)
{
    const std::string native = NativePath(path);
    std::string bytes;
    if (!ReadFileBytes(native, bytes)) {
        // An existing file that could not be read must not be overwritten, so only an absent one
        // is created. Both cases return an empty catalogue.
        if (!FileExists(path))
            WriteFileAtomic(native, std::string());
        return {};
    }
    return ReadGiftCatalogue(bytes);
}

bool FindProp(const std::list<PropInfo>& props, LONG propId, PropInfo& out)
{
    const auto it = std::find_if(props.begin(), props.end(), [&](const PropInfo& p) { return p.ID == propId; });
    if (it == props.end())
        return false;
    // A bytewise copy is valid only while PropInfo stays trivially copyable; a CString member
    // would break it.
    std::memcpy(&out, &*it, sizeof(PropInfo));
    return true;
}

std::vector<GiftImageJob> CollectMissingImages(const std::list<PropInfo>& incoming,
                                               const std::list<PropInfo>& current, bool secondSite)
{
    std::vector<GiftImageJob> jobs;
    for (const PropInfo& prop : incoming) {
        // Id and ModifyTime must both match. A changed price under the same ModifyTime yields no
        // job, while a new time for a known id fetches its files again.
        const bool unchanged = std::any_of(current.begin(), current.end(), [&](const PropInfo& held) {
            return held.ID == prop.ID && held.ModifyTime == prop.ModifyTime;
        });
        if (unchanged)
            continue;
        // Zeroing makes every name start empty, so a file not named below counts as not wanted.
        GiftImageJob job{};
        // File names come from the id, not from the entry's paths: prop 2058 gives "2058_6.png".
        const auto name = [&](WCHAR* field, size_t capacity, const char16_t* format) {
            CopyPropText(field, capacity, FormatText(format, static_cast<int>(prop.ID)));
        };
        name(job.picture, std::size(job.picture), u"%d_6.png");
        name(job.animation, std::size(job.animation), u"%d_1.gif");
        // A SWFPATH brings the flash and the small picture, overriding both the category and the
        // id list. Prop 2067 without one gets neither.
        if (prop.SWFPATH[0] != 0) {
            name(job.flash, std::size(job.flash), u"%d.swf");
            name(job.small, std::size(job.small), u"%d_4.png");
        } else if ((prop.category != kSecondSiteCategory || secondSite) &&
                   std::find(std::begin(kNoSmallPicture), std::end(kNoSmallPicture), prop.ID) == std::end(kNoSmallPicture)) {
            name(job.small, std::size(job.small), u"%d_4.png");
        }
        jobs.push_back(job);
    }
    return jobs;
}

bool SwapInCatalogue(GiftCatalogue& current, GiftCatalogue& incoming)
{
    // Checked before anything is cleared, so an incomplete catalogue cannot wipe the current one.
    if (incoming.categories.empty() || incoming.props.empty())
        return false;
    // Clearing first is what leaves the incoming lists empty after the swap. Pointers to old
    // entries become invalid here.
    current.props.clear();
    current.categories.clear();
    current.props.swap(incoming.props);
    current.categories.swap(incoming.categories);
    return true;
}
