/*
 * Turns record lists into the text of XML documents, one element per record with the fields as
 * attributes. Each builder starts a fresh pugixml document under a "body" root, fills it through
 * the shared helpers and serialises it with XmlText; writing the text to disk is left to the
 * caller. No state is kept between calls. An empty list still gives its container element, so the
 * outline stays the same without records.
 */
#include "xml_catalogues.h"

#include "xml_file.h"

#include <iterator>

namespace {

// N comes from the array type, so the bound always matches the field and a plain pointer does not
// compile. A field filled to its last element without a terminator is read up to N and no further.
template <size_t N>
void SetText(pugi::xml_node node, const char* name, const WCHAR (&field)[N])
{
    // pugixml copies the value on assignment, so the temporary string may end with this statement.
    node.append_attribute(name) = XmlUtf8(field, N).c_str();
}

// long long holds signed and unsigned 32-bit values alike, so one function serves number fields of
// differing types.
void SetNumber(pugi::xml_node node, const char* name, long long value)
{
    node.append_attribute(name) = value;
}

// The file name part of a link: what follows its last "/".
template <size_t N>
std::string AfterLastSlash(const WCHAR (&field)[N])
{
    const std::string link = XmlUtf8(field, N);
    // Searching the converted bytes is sound because in UTF-8 the byte of "/" never occurs inside
    // a longer character.
    const size_t slash = link.rfind('/');
    // "a/b/gift.png" gives "gift.png", a link without a slash is kept whole, and one ending in a
    // slash gives an empty text.
    return slash == std::string::npos ? link : link.substr(slash + 1);
}

} // namespace

std::string StageCatalogueXml(const std::vector<PropCategory>& categories, const std::list<PropInfo>& props)
{
    pugi::xml_document document;
    pugi::xml_node body = document.append_child("body");
    pugi::xml_node categoryInfo = body.append_child("CategoryInfo");
    for (const PropCategory& category : categories) {
        pugi::xml_node node = categoryInfo.append_child("Category");
        SetNumber(node, "ID", category.ID);
        SetText(node, "Name", category.Name);
        SetNumber(node, "Index", category.Index);
    }
    pugi::xml_node propsInfo = body.append_child("PropsInfo");
    // Props are written as they come: no check ties a prop's category number to the categories
    // above.
    for (const PropInfo& prop : props) {
        pugi::xml_node node = propsInfo.append_child("Prop");
        SetNumber(node, "ID", prop.ID);
        SetText(node, "Name", prop.Name);
        SetNumber(node, "Opflag", prop.Opflag);
        SetText(node, "PICPATH", prop.PICPATH);
        SetText(node, "GIFPATH", prop.GIFPATH);
        SetText(node, "UNIT", prop.UNIT);
        SetNumber(node, "category", prop.category);
        SetNumber(node, "width", prop.width);
        SetNumber(node, "height", prop.height);
        SetNumber(node, "PRICEDOT", prop.PRICEDOT);
        SetNumber(node, "PRICEOLD", prop.PRICEOLD);
        SetNumber(node, "SHOWSEC", prop.SHOWSEC);
        SetNumber(node, "PRICECOIN", prop.PRICECOIN);
        SetNumber(node, "RECVDOT", prop.RECVDOT);
        SetNumber(node, "RECV", prop.RECV);
        SetText(node, "SWFPATH", prop.SWFPATH);
        SetNumber(node, "swfwidth", prop.swfwidth);
        SetNumber(node, "swfheight", prop.swfheight);
        SetNumber(node, "ModifyTime", prop.ModifyTime);
        SetNumber(node, "Lucky", prop.Lucky);
    }
    return XmlText(document);
}

// Some attributes are named differently from their fields: packageInfo goes out as Price, context
// as Unit and modifyTime as LastTime.
std::string PackageListXml(const std::vector<PackageRecord>& packages)
{
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("body").append_child("PacageInfo");
    for (const PackageRecord& package : packages) {
        pugi::xml_node node = list.append_child("Prop");
        SetNumber(node, "ID", package.packageId);
        SetNumber(node, "GiftId", package.giftId);
        SetNumber(node, "Price", package.packageInfo);
        SetNumber(node, "TypeInfo", package.packageTypeInfo);
        SetNumber(node, "UseInfo", package.packageUseInfo);
        SetNumber(node, "UserFlag", package.useUserFlag);
        SetNumber(node, "OrderNum", package.orderNum);
        SetNumber(node, "LastTime", package.modifyTime);
        SetText(node, "Name", package.name);
        SetText(node, "Unit", package.context);
        // Only the file name goes out here, while the other catalogues write their path fields in
        // full.
        node.append_attribute("Pic") = AfterLastSlash(package.picture).c_str();
    }
    return XmlText(document);
}

std::string EventListXml(const std::vector<EventRecord>& events)
{
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("body").append_child("EventInfo");
    for (const EventRecord& event : events) {
        pugi::xml_node node = list.append_child("Event");
        SetNumber(node, "ID", event.ID);
        SetText(node, "Name", event.Name);
        SetText(node, "PICPATH", event.PICPATH);
        SetText(node, "ROOMPICPATH", event.ROOMPICPATH);
        SetText(node, "SWFPATH", event.SWFPATH);
        SetNumber(node, "ModifyTime", event.ModifyTime);
    }
    return XmlText(document);
}
