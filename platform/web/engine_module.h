// The web engine as a module the seam loads when the first page is made
// (internal to platform/web): a program that links the seam starts with no
// engine in its process.
#pragma once

#include "flash_player.h"
#include "web_view.h"

#include <memory>
#include <string>

namespace web {

struct EngineEntry {
    std::unique_ptr<IWebView> (*createView)(HWND parent, ViewKind kind, WebViewSink* sink);
    std::unique_ptr<IFlashPlayer> (*createFlashPlayer)(HWND host, const FlashPlayerOptions& options,
                                                       FlashPlayerSink* sink);
};

// Loads the module on first use and keeps it; null when it cannot be loaded.
const EngineEntry* Engine();

// The program folder as a path with a closing "/".
std::string ProgramFolderPath();

} // namespace web

// What the module exports for Engine().
extern "C" const web::EngineEntry* OstrelWebEngineEntry();
