// A Flash player that plays nothing and writes down the movies it loads and
// the calls made into them.
#pragma once

#include "flash_player.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct StandInPlayer : web::IFlashPlayer {
    struct Log {
        std::vector<std::u16string> loaded;
        std::vector<std::pair<std::u16string, std::vector<web::ScriptValue>>> calls;
        int stops = 0;
        // Where the player's page talks back, for tests that play its commands.
        web::FlashPlayerSink* sink = nullptr;
    };
    explicit StandInPlayer(Log* log) : log(log) {}
    void SetGeometry(const RECT&) override {}
    bool Load(const std::u16string& path) override
    {
        log->loaded.push_back(path);
        return true;
    }
    void Play() override {}
    void Stop() override { ++log->stops; }
    void CallExternal(const std::u16string& name, const std::vector<web::ScriptValue>& args,
                      std::function<void(const std::u16string&)>) override
    {
        log->calls.emplace_back(name, args);
    }
    Log* log;
};
