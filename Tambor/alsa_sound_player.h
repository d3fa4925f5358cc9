// The looping player over ALSA's "default" device, on a thread of its own.
#pragma once

#include "sound_player.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class CAlsaSoundPlayer : public ISoundPlayer {
public:
    explicit CAlsaSoundPlayer(std::string device = "default") : m_device(std::move(device)) {}
    ~CAlsaSoundPlayer() override { Stop(); }

    void PlayLooped(const CString& path) override;
    void Stop() override;

private:
    std::string m_device;
    std::mutex m_mutex; // around starting and stopping the thread
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
