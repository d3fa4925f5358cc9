// The golden-egg game's server: results it signs with the salt it shares
// with the client, by its own MD5 code (RFC 1321), the way the game's
// movie reports them: "point=..&stageid=..&num=..&userid=..&stat=..&tkn=..&dt=..&ap=..".
#pragma once

#include <cstdint>
#include <string>

namespace fake {

// The salt of the sample deployment (Server.ini [Game] ResultSalt).
inline constexpr char kSampleEggSalt[] = "Ostrel7Egg2Q";

// Lower-case hex of the MD5 digest.
std::string Md5Hex(const std::string& bytes);

struct EggResult {
    int64_t userId = 0, point = 0, stageId = 0, num = 0, stat = 0, ap = 0;
    std::string dt; // "YYYY-MM-DD hh:mm:ss", the server's local time
};

// The token: upper-case MD5 of "userid_point_stageid_num_stat_salt_YYYYMMDDhhmm_ap".
std::string EggResultToken(const EggResult& result, const std::string& salt);
// The report's text, the date's "-", " " and ":" escaped as the game does.
std::string EggResultText(const EggResult& result, const std::string& salt);
// The local time of a moment as the game writes it.
std::string EggResultDate(int64_t secondsSince1970);

} // namespace fake
