#include "carrow.h"

#include <new>

namespace {
// The facade keeps the 45 slots of its table: no virtual destructor, so
// every object is made and freed here as this one type.
class CCarrowObject final : public CCarrow {};
} // namespace

CCarrow* CreateCarrowObject() { return new (std::nothrow) CCarrowObject(); }

void ReleaseCarrowObject(CCarrow* carrow)
{
    if (!carrow)
        return;
    carrow->Uninit();
    delete static_cast<CCarrowObject*>(carrow);
}
