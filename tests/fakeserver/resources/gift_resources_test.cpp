// The resource host as a downloader sees it: files at the paths the
// picture downloads ask for, pictures a reader can open.
#include "gift_resources.h"

#include "wire_bytes.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The body of a GET, or the status line when it is not 200.
std::string Get(uint16_t port, const std::string& path)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return "no connection";
    }
    // Connection: close asks the server to end the connection after its answer, which is what ends
    // the receive loop below.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), 0);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(fd);
    // The blank line ends the headers. An answer that is not 200, or has no blank line, comes back
    // as its first line, so a test can check the status.
    const size_t body = answer.find("\r\n\r\n");
    if (answer.compare(0, 12, "HTTP/1.1 200") != 0 || body == std::string::npos)
        return answer.substr(0, answer.find("\r\n"));
    return answer.substr(body + 4);
}

TEST(FakeResources, ServesThePathsOfEveryDownload)
{
    fake::PropCatalogue catalogue;
    // hasSwf is left alone on rose, which makes 2001 the prop without a movie.
    fake::FakeProp rose, car;
    rose.id = 2001;
    car.id = 2005;
    car.hasSwf = true;
    catalogue.chunks = {{rose}, {car}};
    fake::WebSite site;
    ASSERT_TRUE(site.listening());
    // The three lists are package bases, event files and activity paths, in the order of
    // ResourceFiles.
    fake::PublishResources(site, catalogue, {{77}, {"badge.png", "badge.swf"}, {"/activity/a.swf"}});

    const std::string png = Get(site.port(), "/gift/Qz/2001_6.png");
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The type follows the 8-byte signature and the chunk's 4-byte length.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    const std::string gif = Get(site.port(), "/gift/Rv/2005_1.gif");
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    EXPECT_EQ(gif.back(), ';');
    const std::string swf = Get(site.port(), "/gift/Qz/2005.swf");
    // Ends the test here if the file is too short, since Get32 reads bytes 4 to 7.
    ASSERT_GE(swf.size(), 8u);
    EXPECT_EQ(swf.substr(0, 3), "FWS");
    EXPECT_EQ(static_cast<size_t>(fake::Get32(swf, 4)), swf.size()) << "the header's length is the file's";
    EXPECT_EQ(Get(site.port(), "/gift/Qz/2001.swf").substr(0, 12), "HTTP/1.1 404") << "no Flash effect, no movie";
    for (const char* path : {"/gift/Rv/77_6.png", "/gift/Rv/77_4.png", "/gift/Rv/77_1.gif", "/Res/images/act/badge.png",
                             "/Res/images/act/badge.swf", "/activity/a.swf", "/gift/Qz/2005_4.png"})
        EXPECT_GT(Get(site.port(), path).size(), 20u) << path;
}

TEST(FakeResources, PicturesHoldTheirSize)
{
    const std::string png = fake::SolidPng(3, 2, 0x102030);
    // IHDR's data starts at 16, after signature, length and type; width and height are big-endian
    // and differ, so swapping them would fail.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\3\0\0\0\2", 8));
    const std::string gif = fake::SolidGif(50, 40, 0x102030);
    EXPECT_EQ(fake::Get16(gif, 6), 50);
    EXPECT_EQ(fake::Get16(gif, 8), 40);
    // The colour table starts at 13, after the 6-byte signature and the 7-byte screen descriptor,
    // with red first.
    EXPECT_EQ(gif.substr(13, 3), "\x10\x20\x30");
}

} // namespace
