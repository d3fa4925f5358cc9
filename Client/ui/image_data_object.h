// The data object through which a rich edit receives a picture: it holds
// the bitmap given to it and hands it out again, with the operations and
// results of a data object, counted by references like one (no COM runtime).
#pragma once

#include "gdi.h"
#include "winerror.h"

#include <cstring>

class IRichEditOle;

struct IID {
    DWORD data1;
    WORD data2, data3;
    BYTE data4[8];
    friend bool operator==(const IID& a, const IID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};
constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDataObject{0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

constexpr DWORD TYMED_NULL = 0, TYMED_GDI = 16;

// The 20-byte format record: clipboard format, target device, aspect,
// index and medium types.
#pragma pack(push, 4)
struct FORMATETC {
    WORD cfFormat = 0;
    DWORD ptd = 0; // target device, 0: the screen
    DWORD dwAspect = 0;
    LONG lindex = -1;
    DWORD tymed = 0;
};
#pragma pack(pop)
static_assert(sizeof(FORMATETC) == 20);

struct STGMEDIUM {
    DWORD tymed = TYMED_NULL;
    HBITMAP hBitmap = nullptr;
    IUnknown* pUnkForRelease = nullptr;
};

// Frees what a medium holds: its release object's reference, or else its bitmap.
void ReleaseStgMedium(STGMEDIUM* medium);

class CImageDataObject final : public IUnknown {
public:
    // Made with no reference: the creator takes the first one.
    CImageDataObject() = default;

    HRESULT QueryInterface(const IID& iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Hands out the stored bitmap, whatever format is asked; it stays this object's.
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium);
    HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }
    HRESULT QueryGetData(const FORMATETC*) { return E_NOTIMPL; }
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) { return E_NOTIMPL; }
    // Keeps the format and the medium; with `release` the object frees the medium when it goes.
    HRESULT SetData(const FORMATETC* format, const STGMEDIUM* medium, BOOL release);
    HRESULT EnumFormatEtc(DWORD, void**) { return E_NOTIMPL; }
    HRESULT DAdvise(const FORMATETC*, DWORD, void*, DWORD*) { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) { return E_NOTIMPL; }
    HRESULT EnumDAdvise(void**) { return E_NOTIMPL; }

    ULONG GetRefCount() const { return m_refs; }
    const FORMATETC& GetFormat() const { return m_format; }

    // Inserts the GIF at the edit's selection as one animated character that
    // keeps the user value; takes over the caller's reference to the interface.
    // Nothing is inserted when the picture cannot be loaded.
    static void InsertGifObject(IRichEditOle* richEditOle, const char* gifPath, DWORD userValue);

private:
    ~CImageDataObject();

    ULONG m_refs = 0;
    BOOL m_bRelease = FALSE;
    STGMEDIUM m_medium;
    FORMATETC m_format;
};
