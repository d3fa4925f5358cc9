// The picture data object a rich edit takes pictures from: its reference
// counts and the results of its operations.
#include "image_data_object.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

// A new object starts with a count of 0, so its maker has to call AddRef before anything else.
// Each granted interface adds one, giving 1, 2 and 3, and the release that returns 0 frees the
// object, which is why there is no delete here.
TEST(ImageDataObject, CountsAndInterfaces)
{
    auto* object = new CImageDataObject;
    EXPECT_EQ(object->AddRef(), 1u);
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IDataObject, &out), S_OK);
    EXPECT_EQ(out, object);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(object->GetRefCount(), 3u);
    const IID other{0x00020D00, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    EXPECT_EQ(object->QueryInterface(other, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->GetRefCount(), 3u) << "a refused interface adds no reference";
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
}

TEST(ImageDataObject, HandsOutTheBitmapWhateverTheFormat)
{
    auto* object = new CImageDataObject;
    object->AddRef();
    STGMEDIUM medium;
    FORMATETC format;
    EXPECT_EQ(object->GetData(&format, &medium), S_OK);
    EXPECT_EQ(medium.tymed, TYMED_GDI);
    // An empty object still answers S_OK, so a caller has to look at the handle and not just at
    // the result.
    EXPECT_EQ(medium.hBitmap, nullptr) << "nothing set yet";

    // Counted before the bitmap is made, so the expected count while the object lives is one more.
    const long before = uitest::LiveBitmaps();
    STGMEDIUM given;
    given.tymed = TYMED_GDI;
    given.hBitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    format.cfFormat = 2;
    // TRUE hands the bitmap over: the object deletes it with its last release.
    EXPECT_EQ(object->SetData(&format, &given, TRUE), S_OK);
    EXPECT_EQ(object->GetFormat().cfFormat, 2);
    for (WORD asked : {WORD{2}, WORD{8}, WORD{0xC000}}) {
        FORMATETC f;
        f.cfFormat = asked;
        STGMEDIUM got;
        EXPECT_EQ(object->GetData(&f, &got), S_OK);
        // The same handle comes back for every format asked, not a copy, and the live count
        // further down confirms it.
        EXPECT_EQ(got.hBitmap, given.hBitmap) << asked;
        EXPECT_EQ(got.pUnkForRelease, nullptr);
    }
    for (HRESULT result : {object->GetDataHere(&format, &medium), object->QueryGetData(&format),
                           object->GetCanonicalFormatEtc(&format, &format), object->EnumFormatEtc(1, nullptr),
                           object->DAdvise(&format, 0, nullptr, nullptr), object->DUnadvise(0),
                           object->EnumDAdvise(nullptr)})
        EXPECT_EQ(result, E_NOTIMPL);
    EXPECT_EQ(uitest::LiveBitmaps(), before + 1);
    object->Release();
    EXPECT_EQ(uitest::LiveBitmaps(), before) << "the owned bitmap went with the object";
}

TEST(ImageDataObject, ABitmapNotGivenAwayStaysTheCallers)
{
    auto* object = new CImageDataObject;
    object->AddRef();
    STGMEDIUM given;
    given.tymed = TYMED_GDI;
    given.hBitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    FORMATETC format;
    object->SetData(&format, &given, FALSE);
    // Counted after the bitmap is made, unlike in the test above, so an unchanged count means that
    // it outlived the object.
    const long before = uitest::LiveBitmaps();
    object->Release();
    EXPECT_EQ(uitest::LiveBitmaps(), before);
    DeleteObject(given.hBitmap);
}

} // namespace
