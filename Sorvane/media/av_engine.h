// The engine of one room or popup: its link to an AV relay on a UDP socket
// served by a network thread, the own camera and microphone sent there,
// and the users watched, each decoded into a frame sink and played. No
// window: pictures go to frame sinks, happenings to an event interface.
#pragma once

#include "av_settings.h"
#include "link_session.h"
#include "publisher.h"
#include "receiver.h"

#include <netinet/in.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CCameraList;

namespace sorvane {

// Called on the engine's network thread, never under its lock.
class IAvEngineEvents {
public:
    virtual void OnUserMediaEnded(uint32_t user) = 0;
    virtual void OnUserSoundState(uint32_t user, bool arriving) = 0;
    virtual void OnLinkState(LinkState state) = 0;

protected:
    ~IAvEngineEvents() = default;
};

class CAvEngine {
public:
    static constexpr uint16_t kDefaultPort = 17600;
    explicit CAvEngine(IAvEngineEvents* events);
    ~CAvEngine();
    CAvEngine(const CAvEngine&) = delete;
    CAvEngine& operator=(const CAvEngine&) = delete;

    // A dotted IPv4 address; port 0 is the default. A started engine moves
    // to the new relay at once. False for an address that does not parse.
    bool SetServer(const std::string& address, uint16_t port);
    bool Login(uint32_t channel, uint32_t user, const std::string& key);
    bool LoadConfig(const std::string& path);
    void SetVideoParams(int quality, int width, int height, int fps, int keyframe);
    void SetAudioParams(int rate, int channels, int bitrate);
    // Puts the loaded and given values into use, restarting the own media.
    void ApplyConfig();
    const AvSettings& Settings() const { return m_settings; }

    // False without a server or a login.
    bool Start();
    void Stop();
    LinkState State() const;

    bool StartLocal(int cameraIndex, IVideoFrameSink* preview);
    void StopLocal();
    bool LocalRunning() const;
    bool LocalUsesCamera() const;
    bool LocalUsesMicrophone() const;
    void SetMirror(bool mirror);
    uint64_t PacketsSent() const;

    // Watching goes on across Stop and Start and a change of relay.
    bool StartUser(uint32_t user, IVideoFrameSink* sink);
    void StopUser(uint32_t user);
    bool IsWatching(uint32_t user) const;
    void SetUserVideo(uint32_t user, bool on);
    bool UserVideoArriving(uint32_t user) const;
    void SetUserSound(uint32_t user, bool on);
    bool IsUserSoundOn(uint32_t user) const;
    ReceiverCounts UserCounts(uint32_t user) const;

    // Delay in ms in the high 16 bits; losses up and down in the low two bytes.
    uint32_t NetDelayWord();

private:
    void Serve();
    bool OpenSocket();
    void Send(const std::vector<std::string>& datagrams, const sockaddr_in& to);
    void SendMedia(Track track, std::string_view rtp);
    std::shared_ptr<CReceiver> Receiver(uint32_t user) const;

    IAvEngineEvents* m_events;
    std::unique_ptr<CCameraList> m_cameras;
    mutable std::mutex m_mutex;
    CLinkSession m_session;
    sockaddr_in m_server{};
    bool m_hasServer = false;
    AvSettings m_pending, m_settings;
    std::map<uint32_t, std::shared_ptr<CReceiver>> m_receivers;
    std::map<uint32_t, bool> m_soundArriving;

    mutable std::mutex m_localMutex; // the publisher is started and stopped under it
    std::unique_ptr<CPublisher> m_publisher;
    int m_cameraIndex = 0;
    IVideoFrameSink* m_preview = nullptr;
    bool m_mirror = false;

    int m_socket = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace sorvane
