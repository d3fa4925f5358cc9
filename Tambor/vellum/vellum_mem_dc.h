// Off-screen drawing for one paint: a DC over a picture of the rectangle's
// size, drawn in the target's coordinates, copied to the target when it goes.
#pragma once

#include "memory_dc.h"

namespace vellum {

class CMemDC : public CMemoryDC {
public:
    CMemDC(CDC* target, const CRect& rect);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

private:
    CDC* m_target;
    CRect m_rect;
    bool m_ready = false;
};

} // namespace vellum

using vellum::CMemDC;
