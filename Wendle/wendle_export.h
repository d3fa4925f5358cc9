// Marks what the Wendle shared library exports; everything else stays hidden.
#pragma once

#define WENDLE_API __attribute__((visibility("default")))
