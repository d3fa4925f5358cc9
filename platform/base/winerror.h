// COM result codes, defined once for every header that returns them.
#pragma once

#include "wintypes.h"

using HRESULT = LONG;
constexpr HRESULT S_OK = 0, S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u), E_POINTER = static_cast<HRESULT>(0x80004003u),
                  E_FAIL = static_cast<HRESULT>(0x80004005u), E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }
