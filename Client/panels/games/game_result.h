// The golden-egg game's result, as its movie reports it with fscommand
// "gd_showresult": key=value pairs joined by "&", signed by the game's
// server with an MD5 token over the values and a salt both sides know.
#pragma once

#include "cstring.h"

#include <functional>
#include <set>
#include <string>

struct GameResult {
    long long point = 0, stageId = 0, num = 0, userId = 0, stat = 0, ap = 0;
    CString tkn, dt;
};

// Each key is taken from its first occurrence in the text; its value runs
// to the next "&" (the whole remainder when "&" follows the key at once),
// leading blanks dropped; numbers read as the C library reads them.
GameResult ParseGameResult(const CString& args);

// The result's date ("2024-05-01 08:30:05", URL escapes of "-", " " and ":"
// allowed) as a local time in seconds since 1970; false when it cannot be
// read. minuteText gets its "YYYYMMDDhhmm" form.
bool GameResultTime(const CString& dt, long long& seconds, std::string& minuteText);

// The token the game's server signs the result with: 32 upper-case hex
// digits, empty when the date cannot be read.
std::string GameResultToken(const GameResult& result, const std::string& salt);

// Checks results against the token, their age and the viewer, and refuses
// one already taken.
class GameResultCheck {
public:
    GameResultCheck(std::string salt, std::function<long long()> clock, std::function<bool(long long)> isViewer)
        : m_salt(std::move(salt)), m_clock(std::move(clock)), m_isViewer(std::move(isViewer))
    {
    }
    // True when the result is genuine, not older than five hours nor more
    // than five hours ahead, the viewer's, and not seen before.
    bool Accept(const GameResult& result);

private:
    std::string m_salt;
    std::function<long long()> m_clock;
    std::function<bool(long long)> m_isViewer;
    std::set<std::string> m_taken;
};

// The salt the client and the game's server share: [Game] ResultSalt of the
// program folder's Server.ini; empty when it is not set, and then every
// result is refused.
std::string GameResultSalt();

// The game's server that the Flash show dialog's movies ask for their
// results: [Game] Server of Server.ini, an http(s) folder address ("/"
// added); empty when it is not set.
CString GameServerUrl();

// The check of the viewer's results, shared by every movie that reports
// them, so a result taken in one is refused in another.
GameResultCheck& ViewerResultCheck();
