// Texts from the wire into the fixed fields of the records: every copy is
// cut so that it and its NUL fit the field, and the rest of the field is
// zeroed, so no text ever runs past its field.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <string_view>

// UTF-8 into a UTF-16 field of `units` code units (no half surrogate pair left at the cut).
void Utf8ToWideField(WCHAR* field, size_t units, std::string_view utf8);
// UTF-8 into a narrow field in the ANSI code page (no half character left at the cut).
void Utf8ToAnsiField(char* field, size_t size, std::string_view utf8);
// Bytes as received into a narrow field.
void RawToField(char* field, size_t size, std::string_view bytes);

template <size_t N>
void Utf8ToWideField(WCHAR (&field)[N], std::string_view utf8) { Utf8ToWideField(field, N, utf8); }
template <size_t N>
void Utf8ToAnsiField(char (&field)[N], std::string_view utf8) { Utf8ToAnsiField(field, N, utf8); }
template <size_t N>
void RawToField(char (&field)[N], std::string_view bytes) { RawToField(field, N, bytes); }
