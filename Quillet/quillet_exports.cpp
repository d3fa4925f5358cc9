#include "quillet.h"

#include <new>

namespace {
// The facade keeps the 53 slots of its table: no virtual destructor, so
// every object is made and freed here as this one type.
class CQuilletObject final : public CQuillet {};
} // namespace

CQuillet* CreateQuilletObject() { return new (std::nothrow) CQuilletObject(); }

void ReleaseQuilletObject(CQuillet* quillet)
{
    if (!quillet)
        return;
    quillet->DestroySession();
    delete static_cast<CQuilletObject*>(quillet);
}
