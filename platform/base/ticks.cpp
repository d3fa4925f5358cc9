/*
 * Supplies a wrapping monotonic millisecond counter, sleeping, the local date and time, and a
 * small random generator with separate state for each thread.
 */
#include "ticks.h"

#include <ctime>
#include <sys/time.h>
#include <thread>

DWORD GetTickCount()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    unsigned long long ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ULL + ts.tv_nsec / 1000000;
    // The cast drops the high bits: 4294967 s and 296 ms make 2^32 ms, which reads as 0.
    return static_cast<DWORD>(ms);
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (!time)
        return;
    timeval tv;
    gettimeofday(&tv, nullptr);
    tm local;
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(tv.tv_usec / 1000);
}

namespace {
thread_local unsigned int t_randState = 1;
}

int Rand()
{
    // Unsigned arithmetic wraps by definition. Seed 1 gives state 2745024, and its upper half
    // yields 41.
    t_randState = t_randState * 214013u + 2531011u;
    return static_cast<int>((t_randState >> 16) & 0x7FFF);
}

void SeedRand(unsigned int seed)
{
    t_randState = seed;
}
