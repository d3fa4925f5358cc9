/*
 * Keeps one bitmap medium and lends its handle to callers, while the reference count decides when
 * the object, and with it a medium it was told to release, goes away.
 */
#include "image_data_object.h"

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium)
        return;
    // A release object stands for the bitmap's owner, so the handle is not deleted here as well.
    if (medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_GDI && medium->hBitmap)
        DeleteObject(medium->hBitmap);
    *medium = STGMEDIUM{};
}

CImageDataObject::~CImageDataObject()
{
    if (m_bRelease)
        ReleaseStgMedium(&m_medium);
}

HRESULT CImageDataObject::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
        *out = this;
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CImageDataObject::AddRef() { return ++m_refs; }

ULONG CImageDataObject::Release()
{
    // The count starts at 0; testing that first lets a never-referenced object be deleted without
    // the unsigned count wrapping.
    if (m_refs == 0 || --m_refs == 0) {
        delete this;
        return 0;
    }
    return m_refs;
}

HRESULT CImageDataObject::GetData(const FORMATETC*, STGMEDIUM* medium)
{
    if (!medium)
        return E_POINTER;
    medium->tymed = TYMED_GDI;
    medium->hBitmap = m_medium.hBitmap;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT CImageDataObject::SetData(const FORMATETC* format, const STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium)
        return E_POINTER;
    // Setting the same bitmap again must not free it, as the new medium still uses it.
    if (m_bRelease && m_medium.hBitmap != medium->hBitmap)
        ReleaseStgMedium(&m_medium);
    m_format = *format;
    m_medium = *medium;
    m_bRelease = release;
    return S_OK;
}
