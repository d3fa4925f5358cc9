/*
 * Makes the Flash player through a replaceable factory kept in one function-local static; while
 * that is empty the engine module makes it, and without an engine the caller gets null.
 */
#include "flash_player.h"

#include "engine_module.h"
#include "paths.h"

namespace web {

namespace {
FlashPlayerFactory& Factory()
{
    // Built on first use, so it is ready however early a factory is set.
    static FlashPlayerFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<IFlashPlayer> CreateFlashPlayer(HWND host, const FlashPlayerOptions& options, FlashPlayerSink* sink)
{
    if (Factory())
        return Factory()(host, options, sink);
    const EngineEntry* engine = Engine();
    return engine ? engine->createFlashPlayer(host, options, sink) : nullptr;
}

void SetFlashPlayerFactory(FlashPlayerFactory factory) { Factory() = std::move(factory); }

std::u16string FlashPlayerFolder() { return (GetAppPath() + u"Ruffle\\").str(); }

} // namespace web
