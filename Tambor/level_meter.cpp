/*
 * Measures input loudness from the first byte of each recorded buffer and shares one recording
 * among several users by counting them. The recording callback stores a raw value in an atomic,
 * and readers turn it into a level.
 */
#include "level_meter.h"

#include "alsa_wave_in.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

CAlsaWaveIn g_defaultWaveIn;
IWaveIn* g_waveIn = nullptr;
std::atomic<int> g_closing{0};
// The first sample's distance from the lowest value, as the recording
// callback leaves it; the level is computed from it on each read.
std::atomic<std::int16_t> g_rawLevel{0};
int g_userCount = 0;

IWaveIn& WaveIn()
{
    return g_waveIn ? *g_waveIn : g_defaultWaveIn;
}

} // namespace

int OpenLevelMeter()
{
    if (!WaveIn().Open(LevelMeterProc))
        return 0;
    g_closing.store(0);
    return 1;
}

int StartLevelMeter()
{
    return WaveIn().Start() ? 0 : -1;
}

int CloseLevelMeter()
{
    // Raised before the device closes, so buffers still arriving meanwhile are dropped.
    g_closing.store(1);
    WaveIn().Close();
    return 1;
}

void LevelMeterProc(const BYTE* data, size_t size)
{
    if (g_closing.load() || size == 0)
        return;
    g_rawLevel.store(static_cast<std::int16_t>(std::abs(static_cast<std::int8_t>(data[0]))));
}

int ReadInputLevel()
{
    // Byte 200 is stored as 56 and reads as 72; silence, 128, reads as 0. The initial 0 and byte 0
    // both give 128, reported as 0.
    const auto level = static_cast<std::int16_t>(std::abs(g_rawLevel.load() - 128));
    return level == 128 ? 0 : level;
}

void TakeLevelMeter()
{
    if (g_userCount == 0 && OpenLevelMeter())
        StartLevelMeter();
    ++g_userCount;
}

void ReleaseLevelMeter()
{
    if (g_userCount == 1)
        CloseLevelMeter();
    if (g_userCount != 0)
        --g_userCount;
}

void SetLevelMeterWaveIn(IWaveIn* device)
{
    g_waveIn = device;
}
