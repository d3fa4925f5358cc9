// The HTTP side of the fake community server as the program runs it.
#pragma once

#include "fake_side.h"

std::unique_ptr<FakeSide> MakeWebSide();
