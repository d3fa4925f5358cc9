// The result interface the caller of Wendle implements. Both operations are
// called on the lookup's own thread; the texts are valid only during the call.
#pragma once

#include "wintypes.h"

class CSetAddress {
public:
    // The place was found. id points to the caller's number: read it, do not
    // keep the pointer.
    virtual void OnAddress(int* id, const WCHAR* ip, const WCHAR* place, int mode) = 0;
    virtual void OnAddressFailed(int id, const WCHAR* ip, int mode) = 0;

protected:
    ~CSetAddress() = default;
};
