/*
 * Checks how CGlobalData writes its stage, package and event catalogues to XML and looks entries
 * up again. Each test works in a ProgramFolder with a CGlobalData loaded from the Server.ini
 * written there. Saved files are compared as whole texts, so attribute order, tabs and line ends
 * count too. The lookup tests put their own XML in place, which shows which file is read, which of
 * two duplicates wins and when the catalogue in memory is used instead.
 */
#include "global_data.h"
#include "program_folder.h"

#include <gtest/gtest.h>

namespace {

// Server.ini's version word with builder (partner) number 1.
constexpr const char16_t* kServerIni = u"[UpdateSrv]\nVersion=16777217\n";

PropCategory Category(LONG id, const char16_t* name, LONG index)
{
    PropCategory category = {};
    category.ID = id;
    category.Index = index;
    WideCopy(category.Name, 32, name);
    return category;
}

// Leaves everything but id, name and category at zero; the expected file shows such fields as "0"
// or as an empty attribute rather than leaving them out.
PropInfo Prop(LONG id, const char16_t* name, LONG category)
{
    PropInfo prop = {};
    prop.ID = id;
    prop.category = category;
    WideCopy(prop.Name, 32, name);
    return prop;
}

// CGlobalData gets plain pointers to these two members, so a Catalogue has to outlive the saves
// and lookups that use them.
struct Catalogue {
    std::vector<PropCategory> categories;
    std::list<PropInfo> props;
};

Catalogue SampleCatalogue()
{
    Catalogue catalogue;
    // The second name contains an ampersand and quotes to exercise the XML escaping. The first is
    // the star-grab category that CountStarGrabProps looks for; two of the three props below
    // belong to it.
    catalogue.categories = {Category(5, u"抢星", 1), Category(6, u"普通 & \"新\"", 2)};
    PropInfo rose = Prop(1066, u"玫瑰", 5);
    rose.Opflag = 2;
    WideCopy(rose.PICPATH, 256, u"Item\\rose.png");
    WideCopy(rose.GIFPATH, 260, u"Item\\rose.gif");
    WideCopy(rose.UNIT, 10, u"朵");
    rose.width = 40;
    rose.height = 30;
    rose.PRICEDOT = 100;
    rose.PRICEOLD = 120;
    rose.SHOWSEC = 3;
    rose.RECVDOT = 50;
    rose.RECV = 60;
    rose.swfwidth = -1;
    rose.ModifyTime = 1717400000;
    rose.Lucky = 1;
    catalogue.props = {rose, Prop(1067, u"星星", 5), Prop(2000, u"车", 6)};
    return catalogue;
}

// The exact text expected for SampleCatalogue. The order of the attributes is fixed, with category
// between UNIT and width, and a double backslash in this source is a single one in the file.
const char* const kSampleStageFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<body>\n"
    "\t<CategoryInfo>\n"
    "\t\t<Category ID=\"5\" Name=\"抢星\" Index=\"1\" />\n"
    "\t\t<Category ID=\"6\" Name=\"普通 &amp; &quot;新&quot;\" Index=\"2\" />\n"
    "\t</CategoryInfo>\n"
    "\t<PropsInfo>\n"
    "\t\t<Prop ID=\"1066\" Name=\"玫瑰\" Opflag=\"2\" PICPATH=\"Item\\rose.png\" GIFPATH=\"Item\\rose.gif\" "
    "UNIT=\"朵\" category=\"5\" width=\"40\" height=\"30\" PRICEDOT=\"100\" PRICEOLD=\"120\" SHOWSEC=\"3\" "
    "PRICECOIN=\"0\" RECVDOT=\"50\" RECV=\"60\" SWFPATH=\"\" swfwidth=\"-1\" swfheight=\"0\" "
    "ModifyTime=\"1717400000\" Lucky=\"1\" />\n"
    "\t\t<Prop ID=\"1067\" Name=\"星星\" Opflag=\"0\" PICPATH=\"\" GIFPATH=\"\" UNIT=\"\" category=\"5\" "
    "width=\"0\" height=\"0\" PRICEDOT=\"0\" PRICEOLD=\"0\" SHOWSEC=\"0\" PRICECOIN=\"0\" RECVDOT=\"0\" "
    "RECV=\"0\" SWFPATH=\"\" swfwidth=\"0\" swfheight=\"0\" ModifyTime=\"0\" Lucky=\"0\" />\n"
    "\t\t<Prop ID=\"2000\" Name=\"车\" Opflag=\"0\" PICPATH=\"\" GIFPATH=\"\" UNIT=\"\" category=\"6\" "
    "width=\"0\" height=\"0\" PRICEDOT=\"0\" PRICEOLD=\"0\" SHOWSEC=\"0\" PRICECOIN=\"0\" RECVDOT=\"0\" "
    "RECV=\"0\" SWFPATH=\"\" swfwidth=\"0\" swfheight=\"0\" ModifyTime=\"0\" Lucky=\"0\" />\n"
    "\t</PropsInfo>\n"
    "</body>\n";

// The gift id is the id plus 1, so that the two can be told apart in the output. packageInfo is
// written as Price and context as Unit.
PackageRecord Package(LONG id, const char16_t* name, const char16_t* pic, long long time)
{
    PackageRecord package = {};
    package.packageId = id;
    package.giftId = id + 1;
    package.packageInfo = 30;
    package.packageTypeInfo = 2;
    package.packageUseInfo = 3;
    package.useUserFlag = 4;
    package.orderNum = 5;
    package.modifyTime = time;
    WideCopy(package.name, 64, name);
    WideCopy(package.context, 512, u"个");
    WideCopy(package.picture, 64, pic);
    return package;
}

// A client with the sample Server.ini loaded.
std::unique_ptr<CGlobalData> Client(const ProgramFolder& program)
{
    // Has to be in place before LoadMainSettings runs, as the client's own partner number comes
    // from it.
    program.writeUtf16("Server.ini", kServerIni);
    auto data = std::make_unique<CGlobalData>();
    data->LoadMainSettings();
    return data;
}

} // namespace

TEST(XmlCatalogues, TheStageCatalogueGoesToThePartnersFileInTheFileLayout)
{
    struct Case {
        const char* name;
        int partnerId;
        int ktv;
        const char* file;
    };
    // Partner 1 gives Item even though the KTV flag is set, so being the client's own partner
    // outranks the room. For partner 7 the flag gives Item_KTV, and without it the number becomes
    // part of the folder name: Item7.
    const Case cases[] = {
        {"the client's own partner", 1, 1, "Item/stage1.xml"},
        {"another partner in a KTV room", 7, 1, "Item_KTV/stage1.xml"},
        {"another partner", 7, 0, "Item7/stage1.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a file saved by an earlier one cannot make a later
        // one pass.
        ProgramFolder program;
        auto data = Client(program);
        Catalogue catalogue = SampleCatalogue();
        data->CurrentCategories = &catalogue.categories;
        data->CurrentProps = &catalogue.props;
        data->KtvRoom = c.ktv;
        data->SaveStageCatalogue(c.partnerId);
        EXPECT_EQ(program.read(c.file), kSampleStageFile);
    }
}

TEST(XmlCatalogues, NothingIsWrittenWithoutACatalogue)
{
    ProgramFolder program;
    auto data = Client(program);
    Catalogue catalogue = SampleCatalogue();
    // The three calls go through the missing pieces in turn: no catalogue at all, categories
    // without props, and a props list that is empty.
    data->SaveStageCatalogue(7);
    data->CurrentCategories = &catalogue.categories;
    data->SaveStageCatalogue(7);
    std::list<PropInfo> noProps;
    data->CurrentProps = &noProps;
    data->SaveStageCatalogue(7);
    data->SavePackageList();
    data->SaveEventList();
    EXPECT_FALSE(DirectoryExists(program.folder().wide() + u"Item7"));
    EXPECT_FALSE(FileExists(program.folder().wide() + u"Package/package.xml"));
    EXPECT_FALSE(FileExists(program.folder().wide() + u"EventUserRv.xml"));
}

TEST(XmlCatalogues, ADamagedCatalogueIsKeptAsideAndWrittenFresh)
{
    ProgramFolder program;
    auto data = Client(program);
    // The elements are left unclosed, so this does not parse. Saving keeps these bytes under
    // .damaged and writes the file as if there had been none.
    program.write("Item7/stage1.xml", "<body><PropsInfo>");
    program.write("Package/package.xml", "");
    Catalogue catalogue = SampleCatalogue();
    data->CurrentCategories = &catalogue.categories;
    data->CurrentProps = &catalogue.props;
    data->SaveStageCatalogue(7);
    EXPECT_EQ(program.read("Item7/stage1.xml"), kSampleStageFile);
    EXPECT_EQ(program.read("Item7/stage1.xml.damaged"), "<body><PropsInfo>");

    data->Packages = {Package(1, u"a", u"", 0)};
    data->SavePackageList();
    EXPECT_FALSE(FileExists(program.folder().wide() + u"Package/package.xml.damaged"))
        << "an empty file is no damaged one";
}

TEST(XmlCatalogues, StageLookupsReadTheSecondPartnersFileThenTheCatalogueInMemory)
{
    ProgramFolder program;
    auto data = Client(program);
    Catalogue catalogue = SampleCatalogue();
    data->CurrentCategories = &catalogue.categories;
    data->CurrentProps = &catalogue.props;
    LONG category = -1;
    EXPECT_EQ(data->CountStarGrabProps(category), 2) << "no file: the catalogue in memory";
    EXPECT_EQ(category, 5);
    // Names have no such fallback: 1066 is in memory, yet without a file the result is empty.
    EXPECT_EQ(data->GetStagePropName(1066), u"");

    // The star-grab category has id 9 here against 5 in memory, so the result tells which source
    // was used. Prop 1 appears twice: its name comes from the first entry, and the second, in
    // category 3, is not counted.
    program.write("ItemRv/stage1.xml", "<body><CategoryInfo><Category ID=\"9\" Name=\"抢星\"/></CategoryInfo>"
                                       "<PropsInfo><Prop ID=\"1\" Name=\"一\" category=\"9\"/>"
                                       "<Prop ID=\"1\" Name=\"again\" category=\"3\"/>"
                                       "<Prop ID=\"2\" Name=\"二\" category=\"9\"/></PropsInfo></body>");
    EXPECT_EQ(data->CountStarGrabProps(category), 2);
    EXPECT_EQ(category, 9);
    EXPECT_EQ(data->GetStagePropName(1), u"一");
    EXPECT_EQ(data->GetStagePropName(3), u"");

    // In a KTV room the file in Item_KTV is read instead, though the one in ItemRv still exists.
    // It has no star-grab category, so the count falls back to memory, while the name is still
    // taken from the file.
    data->KtvRoom = 1;
    program.write("Item_KTV/stage1.xml", "<body><PropsInfo><Prop ID=\"1\" Name=\"ktv\"/></PropsInfo></body>");
    EXPECT_EQ(data->GetStagePropName(1), u"ktv");
    EXPECT_EQ(data->CountStarGrabProps(category), 2) << "no star-grab category in the file";
    EXPECT_EQ(category, 5);

    // Now neither the file nor memory offers the category, so the count is 0 and the argument is
    // set to 0 as well, not left at 5.
    data->CurrentCategories = nullptr;
    EXPECT_EQ(data->CountStarGrabProps(category), 0);
    EXPECT_EQ(category, 0);
}

TEST(XmlCatalogues, ThePackageListIsWrittenInTheFileLayoutAndLookedUp)
{
    ProgramFolder program;
    auto data = Client(program);
    // Both records have id 1 and both are written. Of the first picture only the part after the
    // last slash is kept, giving 1.png, and its time needs more than 32 bits.
    data->Packages = {Package(1, u"礼包", u"http://127.0.0.1/res/pack/1.png", 1717400000123LL),
                      Package(1, u"second", u"plain.png", -1)};
    data->SavePackageList();
    EXPECT_EQ(program.read("Package/package.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<body>\n"
              "\t<PacageInfo>\n"
              "\t\t<Prop ID=\"1\" GiftId=\"2\" Price=\"30\" TypeInfo=\"2\" UseInfo=\"3\" UserFlag=\"4\" "
              "OrderNum=\"5\" LastTime=\"1717400000123\" Name=\"礼包\" Unit=\"个\" Pic=\"1.png\" />\n"
              "\t\t<Prop ID=\"1\" GiftId=\"2\" Price=\"30\" TypeInfo=\"2\" UseInfo=\"3\" UserFlag=\"4\" "
              "OrderNum=\"5\" LastTime=\"-1\" Name=\"second\" Unit=\"个\" Pic=\"plain.png\" />\n"
              "\t</PacageInfo>\n"
              "</body>\n");

    // Changed on disk where the client keeps it.
    WriteFileAtomic(NativePath(GetAppPath() + u"Package/package.xml"), "<body><PacageInfo><Prop ID=\"1\" Name=\"first\" TypeInfo=\"1\" "
                                         "GiftId=\"10\"/><Prop ID=\"1\" Name=\"last\" TypeInfo=\"2\" "
                                         "GiftId=\"20\"/></PacageInfo></body>");
    CString name = u"untouched";
    int type = -1;
    int gift = -1;
    // The two lookups settle duplicates differently: the name is taken from the first entry with
    // id 1, the type and gift id from the last, hence "first" but 2 and 20.
    data->GetPackagePropName(1, name);
    EXPECT_EQ(name, u"first");
    EXPECT_EQ(data->GetPackagePropInfo(1, type, gift), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(gift, 20);

    name = u"untouched";
    // Set back so that the results for id 1 cannot hide a write. An unknown id leaves the outputs
    // as they were, so callers must give them a starting value.
    type = gift = -1;
    data->GetPackagePropName(9, name);
    data->GetPackagePropInfo(9, type, gift);
    EXPECT_EQ(name, u"untouched");
    EXPECT_EQ(type, -1);
    EXPECT_EQ(gift, -1);
}

TEST(XmlCatalogues, TheEventListIsWrittenInTheFileLayout)
{
    ProgramFolder program;
    auto data = Client(program);
    // SWFPATH stays empty here, and the file still has the attribute, with an empty value.
    EventRecord event = {};
    event.ID = 12;
    event.ModifyTime = 99;
    WideCopy(event.Name, 64, u"春节");
    WideCopy(event.PICPATH, 128, u"Event\\12.png");
    WideCopy(event.ROOMPICPATH, 128, u"Event\\12r.png");
    data->Events = {event};
    data->SaveEventList();
    EXPECT_EQ(program.read("EventUserRv.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<body>\n"
              "\t<EventInfo>\n"
              "\t\t<Event ID=\"12\" Name=\"春节\" PICPATH=\"Event\\12.png\" ROOMPICPATH=\"Event\\12r.png\" "
              "SWFPATH=\"\" ModifyTime=\"99\" />\n"
              "\t</EventInfo>\n"
              "</body>\n");
}
