// Random reply bodies into the reply decoders: every text stays terminated
// inside its field and nothing is read past the body (sanitizers in CI).
#include "codec/login_replies.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// Bodies made of items with tags the decoders know, so the walk goes deep.
std::vector<BYTE> RandomItems(std::mt19937& rng)
{
    std::vector<BYTE> body;
    int count = static_cast<int>(rng() % 12);
    for (int i = 0; i < count; ++i) {
        SHORT tag = static_cast<SHORT>(rng() % 80);
        WORD length = static_cast<WORD>(rng() % 3 == 0 ? rng() % 700 : rng() % 8);
        body.push_back(static_cast<BYTE>(tag));
        body.push_back(static_cast<BYTE>(tag >> 8));
        body.push_back(static_cast<BYTE>(length));
        body.push_back(static_cast<BYTE>(length >> 8));
        for (WORD j = 0; j < length; ++j)
            body.push_back(static_cast<BYTE>(rng() % 5 == 0 ? 0xE4 : rng()));
    }
    if (rng() % 4 == 0 && !body.empty())
        body.resize(rng() % body.size()); // cut inside an item
    return body;
}

} // namespace

TEST(CarrowFuzz, ReplyDecodersKeepTextsInsideTheirFields)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 5000; ++round) {
        std::vector<BYTE> items = RandomItems(rng);
        std::unique_ptr<BYTE[]> body(new BYTE[items.size() + 1]);
        std::copy(items.begin(), items.end(), body.get());
        PacketHeader h;
        h.word[3] = rng() % 8 == 0 ? 1 : 0;
        ClientLoginResult result{};
        ClientLoginServers servers;
        PartnerSite list[kServerListSize] = {};
        DecodeClientLoginReply(h, body.get(), items.size(), 0, result, servers, list);
        ASSERT_EQ(result.tag42Text[511], 0);
        ASSERT_EQ(result.tag44Text[127], 0);
        for (const PartnerSite& site : list)
            ASSERT_EQ(site.name[23], 0);
        HallUserRecord user{};
        AccountInfoRecord info{};
        DecodeAccountLoginReply(h, body.get(), items.size(), user, info);
        ASSERT_EQ(user.nickName[31], 0);
        ASSERT_EQ(user.avatar[27], 0);
        ASSERT_EQ(user.userName[31], 0);
        ASSERT_EQ(user.token[63], 0);
        ASSERT_EQ(user.signText[255], 0);
        ASSERT_EQ(info.tag65[575], 0);
        DecodeRefreshReply(h, body.get(), items.size(), user, info);
        ASSERT_EQ(info.tag62[63], 0);
    }
}
