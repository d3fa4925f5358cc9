// What a Flash player page may read: Ruffle's own files and the files of
// the movie's folder, nothing else.
#include "flash_reach.h"

#include <gtest/gtest.h>

namespace {

TEST(FlashReachTest, OnlyThePlayersFilesAndTheMoviesFolder)
{
    const std::string player = "/app/Ruffle/", movie = "/app/GAME/";
    struct Case {
        const char* path;
        const char* file;
    } cases[] = {
        {"/ruffle/ruffle.js", "/app/Ruffle/ruffle.js"},
        {"/ruffle/core.ruffle.c80159b526e567babaf5.js", "/app/Ruffle/core.ruffle.c80159b526e567babaf5.js"},
        {"/movie/main.swf", "/app/GAME/main.swf"},
        {"/movie/res/%E8%9B%8B.png", "/app/GAME/res/蛋.png"},
        {"/ruffle/sub/x.js", ""},
        {"/movie/../Config/Config.ini", ""},
        {"/movie/%2e%2e/Config/Config.ini", ""},
        {"/movie/res%2F..%2F..%2Fsecret", ""},
        {"/movie/a//b.swf", ""},
        {"/movie/a\\..\\b.swf", ""},
        {"/movie/a%00.swf", ""},
        {"/movie/%zz.swf", ""},
        {"/movie/", ""},
        {"/etc/passwd", ""},
        {"/player.html/../movie/x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.file, web::FlashFileForPath(c.path, player, movie)) << c.path;
    EXPECT_EQ("", web::FlashFileForPath("/movie/main.swf", player, ""));
}

TEST(FlashReachTest, ContentTypes)
{
    EXPECT_EQ("application/wasm", web::FlashContentType("826bb0938097485a2c9d.wasm"));
    EXPECT_EQ("text/javascript", web::FlashContentType("ruffle.js"));
    EXPECT_EQ("application/x-shockwave-flash", web::FlashContentType("MAIN.SWF"));
    EXPECT_EQ("application/octet-stream", web::FlashContentType("data.bin"));
}

} // namespace
