// The user's greetings and the XML catalogues written from what the servers
// send, with the lookups other windows make in them.
#include "global_data.h"

#include "paths.h"
#include "xml_catalogues.h"
#include "xml_file.h"

#include <iterator>
#include <mutex>

namespace {

// Ids from this value upward count as visitors, for whom no greetings are loaded or saved.
constexpr LONG kFirstVisitorId = 1000000000;
constexpr const char16_t* kPackageFile = u"Package\\package.xml";
constexpr const char16_t* kStarGrabCategory = u"抢星";

// Accepts 1 to 999999999. Zero must fail, because SaveGreetings resets m_greetingsUserId to 0 to
// mark that no greetings are loaded.
bool IsRegisteredUser(LONG userId)
{
    return userId > 0 && userId < kFirstVisitorId;
}

// The children of body/<list> in a catalogue file; none when it is missing
// or does not parse.
pugi::xml_node CatalogueList(pugi::xml_document& document, const CString& path, const char* list)
{
    if (!LoadXmlFile(path, document))
        return pugi::xml_node();
    return document.child("body").child(list);
}

} // namespace

CString CGlobalData::GreetingsPath(LONG userId) const
{
    // The file name is appended straight to AppPath, which therefore has to end in a separator.
    // User 42 gets Welcome\42Greeting.xml.
    return AppPath + CString(FormatText(u"Welcome\\%dGreeting.xml", userId));
}

void CGlobalData::LoadGreetings()
{
    if (!IsRegisteredUser(CurrentUser.userId))
        return;
    m_greetingsUserId = CurrentUser.userId;
    CreateDirectoryPath(AppPath + u"Welcome");
    std::string bytes;
    // Cleared before the read, so a user without a file starts with an empty list and not with the
    // greetings of the user before.
    Greetings.clear();
    if (ReadFileBytes(NativePath(GreetingsPath(m_greetingsUserId)), bytes))
        ReadGreetings(bytes);
}

void CGlobalData::SaveGreetings()
{
    // Only into the file the greetings came from: after the current user
    // changed, writing to the new user's file would replace that user's
    // greetings with someone else's.
    if (!IsRegisteredUser(m_greetingsUserId))
        return;
    SaveXmlFile(GreetingsPath(m_greetingsUserId), GreetingsXml());
    // Saving also ends the use of the list: it is emptied and its owner reset, so another save
    // does nothing until LoadGreetings has run again.
    Greetings.clear();
    m_greetingsUserId = 0;
}

// The folder depends on the partner, but the file name always carries our own partner id. With own
// id 3, partner 3 gives Item\stage3.xml and partner 5 gives Item5\stage3.xml, or
// Item_KTV\stage3.xml when KtvRoom is set. The own-partner test comes first and so wins over
// KtvRoom.
CString CGlobalData::StageCataloguePath(int partnerId) const
{
    const int builder = GetPartnerId();
    if (partnerId == builder)
        return AppPath + CString(FormatText(u"Item\\stage%d.xml", builder));
    if (KtvRoom)
        return AppPath + CString(FormatText(u"Item_KTV\\stage%d.xml", builder));
    return AppPath + CString(FormatText(u"Item%d\\stage%d.xml", partnerId, builder));
}

// The file GetStagePropName and CountStarGrabProps read. With KtvRoom set it is the one
// StageCataloguePath names for another partner; otherwise it lies in ItemRv.
CString CGlobalData::StageLookupPath() const
{
    return AppPath + CString(FormatText(KtvRoom ? u"Item_KTV\\stage%d.xml" : u"ItemRv\\stage%d.xml", GetPartnerId()));
}

void CGlobalData::SaveStageCatalogue(int partnerId)
{
    std::lock_guard<CCriticalSection> lock(m_catalogueLock);
    // Both lists must be present and filled; otherwise the file already on disk is kept and not
    // replaced by half a catalogue.
    if (!CurrentCategories || !CurrentProps || CurrentCategories->empty() || CurrentProps->empty())
        return;
    SaveXmlFile(StageCataloguePath(partnerId), StageCatalogueXml(*CurrentCategories, *CurrentProps));
}

CString CGlobalData::GetStagePropName(LONG propId) const
{
    // The nodes are only handles into this document, so it has to outlive the loop. A missing file
    // yields a null node without children, and the function then returns an empty name.
    pugi::xml_document document;
    for (pugi::xml_node prop : CatalogueList(document, StageLookupPath(), "PropsInfo").children())
        if (prop.attribute("ID").as_int() == propId)
            return XmlWide(prop.attribute("Name").as_string());
    return CString();
}

// Finds the category by its name, first in the catalogue file and then in the lists in memory, and
// counts its props. categoryId comes back as 0 when neither source has the category.
int CGlobalData::CountStarGrabProps(LONG& categoryId)
{
    categoryId = 0;
    int count = 0;
    // pugixml holds its text as UTF-8 here, so the name is converted once and compared byte by
    // byte.
    const std::string name = WideToUtf8(kStarGrabCategory);
    pugi::xml_document document;
    if (LoadXmlFile(StageLookupPath(), document)) {
        for (pugi::xml_node part : document.child("body").children()) {
            const std::string_view partName = part.name();
            for (pugi::xml_node child : part.children()) {
                // One pass does both jobs, which relies on CategoryInfo standing before PropsInfo
                // in the file: props met while categoryId is still 0 are not counted.
                if (partName == "CategoryInfo" && name == child.attribute("Name").as_string())
                    categoryId = child.attribute("ID").as_int();
                else if (partName == "PropsInfo" && categoryId != 0 && child.attribute("category").as_int() == categoryId)
                    ++count;
            }
        }
    }
    // A category found in the file settles the answer, even with a count of 0; the lists in memory
    // are used only when the file does not name it.
    if (categoryId != 0)
        return count;
    // The lock covers just the shared lists; the file above is parsed without it.
    std::lock_guard<CCriticalSection> lock(m_catalogueLock);
    if (!CurrentCategories || !CurrentProps)
        return 0;
    for (const PropCategory& category : *CurrentCategories)
        if (XmlUtf8(category.Name, std::size(category.Name)) == name)
            categoryId = category.ID;
    count = 0;
    if (categoryId != 0)
        for (const PropInfo& prop : *CurrentProps)
            count += prop.category == categoryId ? 1 : 0;
    return count;
}

void CGlobalData::SavePackageList()
{
    std::lock_guard<CCriticalSection> lock(m_catalogueLock);
    // An empty list leaves the file from an earlier save in place.
    if (!Packages.empty())
        SaveXmlFile(AppPath + kPackageFile, PackageListXml(Packages));
}

// text is changed only when the prop is found, so the caller's own value serves as the fallback.
// The first entry with the id wins.
void CGlobalData::GetPackagePropName(LONG propId, CString& text) const
{
    pugi::xml_document document;
    for (pugi::xml_node prop : CatalogueList(document, AppPath + kPackageFile, "PacageInfo").children()) {
        if (prop.attribute("ID").as_int() == propId) {
            text = XmlWide(prop.attribute("Name").as_string());
            return;
        }
    }
}

int CGlobalData::GetPackagePropInfo(LONG propId, int& type, int& giftId) const
{
    pugi::xml_document document;
    for (pugi::xml_node prop : CatalogueList(document, AppPath + kPackageFile, "PacageInfo").children()) {
        if (prop.attribute("ID").as_int() == propId) {
            type = prop.attribute("TypeInfo").as_int();
            giftId = prop.attribute("GiftId").as_int();
        }
    }
    return 0;
}

void CGlobalData::SaveEventList()
{
    // The same lock guards Events, Packages and the stage lists, so the list cannot be changed by
    // another holder while its XML is built.
    std::lock_guard<CCriticalSection> lock(m_catalogueLock);
    if (!Events.empty())
        SaveXmlFile(AppPath + u"EventUserRv.xml", EventListXml(Events));
}
