// The skin library the settings program draws its buttons, statics and drop
// lists with (libVellum.so). It runs inside the program's window layer: the
// program links the layer and the toolkit, the library uses theirs.
#pragma once

#include "vellum_buttons.h"
#include "vellum_combo.h"
#include "vellum_mem_dc.h"
#include "vellum_skin.h"
#include "vellum_static.h"
