// The seam between the Flash host window and the player that runs its movie
// (Ruffle in a web view of its own). Window code sees no engine type.
#pragma once

#include "script_value.h"
#include "winmsg.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace web {

// What the movie tells about itself once its header is read.
struct FlashMovieInfo {
    int width = 0, height = 0; // stage size in pixels
    int frames = 0;
    int swfVersion = 0;
};

class FlashPlayerSink {
public:
    virtual ~FlashPlayerSink() = default;
    // The movie is playing (ok) or could not be loaded; reason says why.
    virtual void OnMovieLoaded(bool ok, const FlashMovieInfo& info, const std::u16string& reason) {}
    // fscommand(command, args) from the movie.
    virtual void OnFSCommand(const std::u16string& command, const std::u16string& args) {}
    // A left press (WM_LBUTTONDOWN) or a move (WM_MOUSEMOVE) over the movie,
    // in the host window's client coordinates; the movie gets it too.
    virtual void OnPlayerMouse(UINT message, POINT point) {}
};

struct FlashPlayerOptions {
    bool transparent = true; // the host window shows through where the movie draws nothing
    bool autoplay = true;
    // The game's server, an http(s) folder address the movie asks through
    // "/server/<path>"; empty: the movie reaches no server.
    std::u16string serverUrl;
};

class IFlashPlayer {
public:
    virtual ~IFlashPlayer() = default;
    // Position in the host window's client area.
    virtual void SetGeometry(const RECT& rect) = 0;
    // A movie file by its full path; its folder is all the movie may reach.
    // False when the file does not exist.
    virtual bool Load(const std::u16string& moviePath) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Calls a function the movie offered with ExternalInterface.addCallback;
    // done (may be empty) gets what it returned as text, empty when it is not
    // there or the movie has not loaded yet.
    virtual void CallExternal(const std::u16string& name, const std::vector<ScriptValue>& args,
                              std::function<void(const std::u16string&)> done) = 0;
};

// Makes the player inside the host window, filling its client area.
using FlashPlayerFactory =
    std::function<std::unique_ptr<IFlashPlayer>(HWND host, const FlashPlayerOptions& options, FlashPlayerSink* sink)>;
std::unique_ptr<IFlashPlayer> CreateFlashPlayer(HWND host, const FlashPlayerOptions& options, FlashPlayerSink* sink);
// Tests replace the engine; an empty factory puts the real one back.
void SetFlashPlayerFactory(FlashPlayerFactory factory);

// The player's own files: the "Ruffle" folder of the program folder.
std::u16string FlashPlayerFolder();

} // namespace web
