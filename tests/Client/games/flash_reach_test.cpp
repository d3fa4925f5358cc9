// What a Flash player page may read: Ruffle's own files and the files of
// the movie's folder, nothing else.
#include "flash_reach.h"

#include <gtest/gtest.h>

namespace {

// An empty expected file means the path is refused. Escapes count in their decoded form:
// "%E8%9B%8B" becomes 蛋 in the file name, so "%2e%2e" must fail just as ".." does, and "%2F"
// within a segment cannot bring in further folders. Empty segments, backslashes, NUL bytes and
// malformed escapes fail too.
TEST(FlashReachTest, OnlyThePlayersFilesAndTheMoviesFolder)
{
    // Both folders end with a slash, because the mapped file is the folder followed by the rest of
    // the path: "/app/GAME/" and "main.swf" give "/app/GAME/main.swf".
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
    // Without a movie folder nothing may be mapped; a bare "main.swf" would be looked up relative
    // to the working directory.
    EXPECT_EQ("", web::FlashFileForPath("/movie/main.swf", player, ""));
}

// A room game from the web: its address rides in the first segment, and
// its player reads only what lies below the movie's web folder.
TEST(FlashReachTest, WebMoviesReadTheirOwnFolderOnTheWeb)
{
    struct Case {
        const char* path;
        bool ok;
        const char* folder;
        const char* name;
        const char* file; // what "rest" reaches on the web
    } cases[] = {
        {"/http%3A%2F%2F127.0.0.1%3A8080%2Fgame%2Fballoon.swf/player.html", true, "http://127.0.0.1:8080/game/",
         "balloon.swf", ""},
        {"/HTTPS%3A%2F%2Fg.example%2Fa%2Fb.swf%3Fr%3D1%2F2%23top/movie/b.swf%3Fr%3D1%2F2", true, "HTTPS://g.example/a/",
         "b.swf?r=1/2", "HTTPS://g.example/a/b.swf?r=1/2"},
        {"/http%3A%2F%2Fh%3Fx%3D1/movie/res/%E8%9B%8B.png", true, "http://h/", "?x=1", "http://h/res/蛋.png"},
        {"/http%3A%2F%2Fh%2Fg%2Fa.swf/movie/..%2F..%2Fadmin", true, "http://h/g/", "a.swf", ""},
        {"/http%3A%2F%2Fh%2Fg%2Fa.swf/movie/%2e%2e/x", true, "http://h/g/", "a.swf", ""},
        {"/http%3A%2F%2Fh%2Fg%2Fa.swf/ruffle/ruffle.js", true, "http://h/g/", "a.swf", ""},
        {"/file%3A%2F%2F%2Fetc%2Fpasswd/player.html", false, "", "", ""},
        {"/javascript%3Aalert(1)/player.html", false, "", "", ""},
        {"/http%3A%2F%2F%2Fetc/player.html", false, "", "", ""},
        {"/http%3A%2F%2Fh%2Fa%20b.swf/player.html", false, "", "", ""},
        {"/http%3A%2F%2Fh%2Fa%0A.swf/player.html", false, "", "", ""},
        {"/http%3A%2F%2Fh%2Fa.swf", false, "", "", ""},
        {"/player.html", false, "", "", ""},
    };
    for (const Case& c : cases) {
        web::WebMoviePath movie;
        ASSERT_EQ(c.ok, web::ParseWebMoviePath(c.path, movie)) << c.path;
        if (!c.ok)
            continue;
        EXPECT_EQ(c.folder, movie.folderUrl) << c.path;
        EXPECT_EQ(c.name, movie.movieName) << c.path;
        // A path can parse and still reach no web file: "player.html", "/ruffle/" and climbing
        // "/movie/" paths give an empty URL here.
        EXPECT_EQ(c.file, web::WebMovieFileUrl(movie)) << c.path;
    }
}

// The game's server of a local movie: its folder only, and only when set.
TEST(FlashReachTest, TheGameServerIsReachedBelowItsFolder)
{
    // Unlike a local movie's files, the rest of the path stays encoded, so "a%20b.aspx" goes into
    // the URL as it was written. The server's address needs http or https and a closing slash; the
    // same address without that slash yields an empty URL.
    struct Case {
        const char* path;
        const char* server;
        const char* url;
    } cases[] = {
        {"/server/zjd/smash.aspx", "http://127.0.0.1:8080/", "http://127.0.0.1:8080/zjd/smash.aspx"},
        {"/server/a%20b.aspx", "HTTPS://g.example/egg/", "HTTPS://g.example/egg/a%20b.aspx"},
        {"/server/../admin", "http://127.0.0.1:8080/", ""},
        {"/server/%2e%2e/admin", "http://127.0.0.1:8080/", ""},
        {"/server/zjd/smash.aspx", "", ""},
        {"/server/zjd/smash.aspx", "file:///etc/", ""},
        {"/server/zjd/smash.aspx", "http://127.0.0.1:8080", ""},
        {"/movie/main.swf", "http://127.0.0.1:8080/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.url, web::GameServerFileUrl(c.path, c.server)) << c.path << " " << c.server;
}

// The type follows the extension whatever its case, and unknown extensions fall back to plain
// binary. Browsers compile WebAssembly while it streams only if it is served as
// "application/wasm".
TEST(FlashReachTest, ContentTypes)
{
    EXPECT_EQ("application/wasm", web::FlashContentType("826bb0938097485a2c9d.wasm"));
    EXPECT_EQ("text/javascript", web::FlashContentType("ruffle.js"));
    EXPECT_EQ("application/x-shockwave-flash", web::FlashContentType("MAIN.SWF"));
    EXPECT_EQ("application/octet-stream", web::FlashContentType("data.bin"));
}

} // namespace
