/*
 * Makes GDI objects and hands them to their wrappers: the Create methods pass the new handle to
 * Attach, which takes ownership. The FromHandle methods instead borrow a handle through a pool of
 * temporary wrappers kept per thread. ClearTempGdiObjects empties the pool of the calling thread,
 * so a borrowed pointer must not be kept past that call.
 */
#include "cgdiobject.h"

#include "cdc.h"

#include <memory>
#include <vector>

namespace {

// Wrappers lent out by FromHandle, dropped when the UI thread goes idle.
thread_local std::vector<std::unique_ptr<CGdiObject>> t_temps;

// Reuses a pooled wrapper only if both handle and type fit. A handle first lent as CGdiObject and
// then asked for as CFont fails the cast and gets a second wrapper.
template <class T>
T* Temp(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    for (auto& o : t_temps)
        if (o->m_hObject == h)
            if (auto* t = dynamic_cast<T*>(o.get()))
                return t;
    auto o = std::make_unique<T>();
    o->m_hObject = h;
    T* raw = o.get();
    t_temps.push_back(std::move(o));
    return raw;
}

} // namespace

void ClearTempGdiObjects()
{
    // The wrappers do not own their handles; without Detach their destructors would delete objects
    // still used elsewhere.
    for (auto& o : t_temps)
        o->Detach();
    t_temps.clear();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    // Tested before the old object is deleted, so a failed creation returns FALSE and leaves the
    // previous object in place.
    if (!object)
        return FALSE;
    DeleteObject();
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ o) { return Temp<CGdiObject>(o); }
CBitmap* CBitmap::FromHandle(HBITMAP b) { return Temp<CBitmap>(b); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* reference, int w, int h)
{
    return Attach(::CreateCompatibleBitmap(reference ? reference->m_hDC : nullptr, w, h));
}

BOOL CBitmap::CreateBitmap(int w, int h, UINT planes, UINT bits, const void* data)
{
    return Attach(::CreateBitmap(w, h, planes, bits, data));
}

CSize CBitmap::GetBitmapDimension() const
{
    // Zeroed so that a failed query reports 0 x 0.
    BITMAP bm{};
    GetBitmap(&bm);
    return {bm.bmWidth, bm.bmHeight};
}

CFont* CFont::FromHandle(HFONT f) { return Temp<CFont>(f); }
BOOL CFont::CreateFontIndirect(const LOGFONTW* f) { return Attach(::CreateFontIndirectW(f)); }

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCWSTR face, CDC*)
{
    LOGFONTW lf{};
    // Adding 5 before the division by 10 rounds to the nearest pixel: 90 tenths give 120, then 125
    // / 10 = 12, so -12. The negative sign asks for character height, not cell height.
    lf.lfHeight = -((pointSizeTenths * 96 / 72 + 5) / 10); // 96 pixels per inch
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    WideCopy(lf.lfFaceName, LF_FACESIZE, face);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCWSTR face)
{
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

CBrush* CBrush::FromHandle(HBRUSH b) { return Temp<CBrush>(b); }
BOOL CBrush::CreateStockObject(int which) { return Attach(GetStockObject(which)); }
BOOL CPen::CreateStockObject(int which) { return Attach(GetStockObject(which)); }
CRgn* CRgn::FromHandle(HRGN r) { return Temp<CRgn>(r); }
CPen* CPen::FromHandle(HPEN p) { return Temp<CPen>(p); }

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    // The result replaces the contents of this object's region, which must already exist; GDI does
    // not create the destination.
    return ::CombineRgn(m_hObject, a ? a->m_hObject : nullptr, b ? b->m_hObject : nullptr, mode);
}
