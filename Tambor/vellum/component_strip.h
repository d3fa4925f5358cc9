// Loading the picture strip of a component skin: the rows are equal and
// as wide as the picture.
#pragma once

#include "cgdiobject.h"
#include "vellum_skin.h"

namespace vellum {

// Drops the old picture, then loads the record's; FALSE for an empty
// record or a picture that does not load.
BOOL LoadComponentStrip(const SkinComponentConf& conf, CBitmap& picture, int& width, int& rowHeight);

} // namespace vellum
