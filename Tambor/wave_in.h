// The recording device behind the input level meter: 8-bit unsigned PCM,
// two channels, 8,000 frames a second, handed over in 1,024-byte buffers
// (64 ms each) to a callback that runs on a thread of the device's own.
#pragma once

#include "wintypes.h"

#include <cstddef>

constexpr size_t kWaveInBufferBytes = 1024;

using WaveInProc = void (*)(const BYTE* data, size_t size);

class IWaveIn {
public:
    virtual ~IWaveIn() = default;
    virtual bool Open(WaveInProc proc) = 0;
    virtual bool Start() = 0;
    // Ends the recording without waiting on a read the device is stuck in.
    virtual void Close() = 0;
};
