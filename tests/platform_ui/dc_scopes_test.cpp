// The DC scopes put back what they changed, read through the DC's current
// objects: the saver its whole state, the selector the object it replaced,
// the picture DC its picture (and itself).
#include "dc_scopes.h"

#include <gtest/gtest.h>

namespace {

// The handles of the selected objects. Two snapshots are equal only if all four handles are, so a
// single object not put back shows.
struct Current {
    HGDIOBJ pen, brush, font, bitmap;
    bool operator==(const Current&) const = default;
};

Current Of(HDC dc)
{
    return {GetCurrentObject(dc, OBJ_PEN), GetCurrentObject(dc, OBJ_BRUSH), GetCurrentObject(dc, OBJ_FONT),
            GetCurrentObject(dc, OBJ_BITMAP)};
}

// A memory DC with a bitmap of its own, as paint code gets one.
class DcScopes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null reference makes a DC that fits the screen. A new memory DC has only a tiny
        // monochrome bitmap, so the surface is selected before the tests draw on it.
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_surface.CreateBitmap(8, 8, 1, 32, nullptr));
        m_dc.SelectObject(&m_surface);
        m_pen.CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        m_brush.CreateSolidBrush(RGB(4, 5, 6));
        LOGFONTW lf{};
        lf.lfHeight = -12;
        m_font.CreateFontIndirect(&lf);
        m_picture.CreateBitmap(4, 4, 1, 32, nullptr);
    }
    CDC m_dc;
    CBitmap m_surface, m_picture;
    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
};

} // namespace

TEST_F(DcScopes, SaverPutsBackObjectsAndColours)
{
    const Current before = Of(m_dc);
    // Set before the saver exists, so this colour, and not the DC's default, is what must come
    // back.
    m_dc.SetTextColor(RGB(9, 9, 9));
    {
        CDCSaver saver(m_dc);
        m_dc.SelectObject(&m_pen);
        m_dc.SelectObject(&m_brush);
        m_dc.SelectObject(&m_font);
        m_dc.SelectObject(&m_picture);
        m_dc.SetTextColor(RGB(200, 0, 0));
        m_dc.SetBkMode(TRANSPARENT);
        EXPECT_EQ(Of(m_dc), (Current{m_pen, m_brush, m_font, m_picture}));
    }
    EXPECT_EQ(Of(m_dc), before);
    EXPECT_EQ(m_dc.GetTextColor(), RGB(9, 9, 9));
    // The background mode was not touched before the saver, so it returns to the default of a new
    // DC.
    EXPECT_EQ(m_dc.GetBkMode(), OPAQUE);
}

TEST_F(DcScopes, SelectorPutsBackTheObjectOfEachKind)
{
    struct Case {
        const char* kind;
        CGdiObject* object;
        UINT type;
    };
    const Case cases[] = {{"pen", &m_pen, OBJ_PEN},
                          {"brush", &m_brush, OBJ_BRUSH},
                          {"font", &m_font, OBJ_FONT},
                          {"bitmap", &m_picture, OBJ_BITMAP}};
    for (const Case& c : cases) {
        // Taken anew for each kind, so a failure in one case does not spoil the comparison in the
        // next.
        const Current before = Of(m_dc);
        {
            CDCSelector selected(m_dc, c.object);
            EXPECT_EQ(GetCurrentObject(m_dc, c.type), c.object->m_hObject) << c.kind;
            // It finds the object already selected and so puts back that same one. Being
            // destructed first, it leaves the outer selector to restore the original.
            CDCSelector nested(&m_dc, c.object); // the same again: puts back the same
        }
        EXPECT_EQ(Of(m_dc), before) << c.kind;
    }
    const Current before = Of(m_dc);
    {
        // The cast gives the null pointer the type of the objects passed above.
        CDCSelector none(m_dc, static_cast<CGdiObject*>(nullptr));
    }
    EXPECT_EQ(Of(m_dc), before) << "a null object selects nothing";
}

TEST_F(DcScopes, PictureDcSelectsThePictureAndLetsGoOfIt)
{
    // Kept outside the scope, to ask about the handle once its owner is gone.
    HDC made = nullptr;
    {
        CPictureDC picture(&m_dc, m_picture);
        ASSERT_TRUE(picture.IsReady());
        made = picture.m_hDC;
        EXPECT_EQ(GetCurrentObject(made, OBJ_BITMAP), m_picture.m_hObject);
        EXPECT_EQ(picture.Width(), 4);
        EXPECT_EQ(picture.Height(), 4);
        // The new DC is made after the model of m_dc, but the picture must not be selected into
        // m_dc itself.
        EXPECT_EQ(Of(m_dc).bitmap, m_surface.m_hObject) << "the reference keeps its own";
    }
    EXPECT_EQ(GetCurrentObject(made, OBJ_BITMAP), nullptr) << "the DC is gone";
    BITMAP bm{};
    // The DC's end must not delete the bitmap it had selected.
    EXPECT_TRUE(m_picture.GetBitmap(&bm)) << "the picture stays the caller's";

    // Without a picture the object can still be made, but reports that it is not ready.
    CPictureDC none(&m_dc, nullptr);
    EXPECT_FALSE(none.IsReady());
}
