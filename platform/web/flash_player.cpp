#include "flash_player.h"

#include "paths.h"

namespace web {

std::unique_ptr<IFlashPlayer> CreateEngineFlashPlayer(HWND host, const FlashPlayerOptions& options,
                                                      FlashPlayerSink* sink);

namespace {
FlashPlayerFactory& Factory()
{
    static FlashPlayerFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<IFlashPlayer> CreateFlashPlayer(HWND host, const FlashPlayerOptions& options, FlashPlayerSink* sink)
{
    if (Factory())
        return Factory()(host, options, sink);
    return CreateEngineFlashPlayer(host, options, sink);
}

void SetFlashPlayerFactory(FlashPlayerFactory factory) { Factory() = std::move(factory); }

std::u16string FlashPlayerFolder() { return (GetAppPath() + u"Ruffle\\").str(); }

} // namespace web
