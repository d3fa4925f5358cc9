// The level meter's recording from ALSA's "default" capture device, read on
// a thread of its own that waits on the device and on a wake-up: closing
// wakes it and never waits long on it.
#pragma once

#include "wave_in.h"

#include <memory>
#include <thread>

class CAlsaWaveIn : public IWaveIn {
public:
    CAlsaWaveIn() = default;
    ~CAlsaWaveIn() override { Close(); }
    CAlsaWaveIn(const CAlsaWaveIn&) = delete;
    CAlsaWaveIn& operator=(const CAlsaWaveIn&) = delete;

    bool Open(WaveInProc proc) override;
    bool Start() override;
    void Close() override;

private:
    struct Recording;
    static void Run(std::shared_ptr<Recording> recording);

    std::shared_ptr<Recording> m_recording;
    std::thread m_thread;
};
