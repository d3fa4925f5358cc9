// The crash report's text: formatted without the heap or stdio, so that it
// works inside a signal handler. Lines gather in one process-wide buffer of
// 8192 UTF-16 characters that goes to the file whenever more than 7168 are
// pending before a line is added, and at the end; the file holds UTF-16LE
// without a byte-order mark.
#pragma once

#include <cstdarg>

// printf-style into a fixed buffer, always terminated; gives the length.
// %s takes a UTF-16 string, %hs a UTF-8 one; %c a character; %d %u %x with
// flags '-' and '0', a width and the length modifiers l and ll; %%.
int FormatCrashTextV(char16_t* out, int capacity, const char16_t* format, va_list args);
int FormatCrashText(char16_t* out, int capacity, const char16_t* format, ...);

namespace crash_text {

constexpr int kBufferChars = 8192;
constexpr int kFlushAbove = 7168;

// Starts a report into the open file descriptor.
void Begin(int fd);
// Formats one piece of the report (usually one line with its CR LF).
void Add(const char16_t* format, ...);
// Writes what is pending; the descriptor stays open.
void End();

} // namespace crash_text
