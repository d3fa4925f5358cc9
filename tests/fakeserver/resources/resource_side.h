// The resource host as the fake community server program runs it.
#pragma once

#include "fake_side.h"

std::unique_ptr<FakeSide> MakeResourceSide();
