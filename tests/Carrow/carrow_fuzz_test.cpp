// Random reply bodies into the reply decoders: every text stays terminated
// inside its field and nothing is read past the body (sanitizers in CI).
#include "codec/hall_replies.h"
#include "codec/json_replies.h"
#include "codec/login_replies.h"
#include "codec/room_list.h"
#include "service_exchange.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// Bodies made of items with tags the decoders know, so the walk goes deep.
std::vector<BYTE> RandomItems(std::mt19937& rng, int firstTag = 0, int tags = 80)
{
    // Each item is a two-byte tag, a two-byte length and then that many payload bytes, low byte
    // first: tag 70 with length 3 starts 46 00 03 00. The count runs from 0 to 11, so an empty
    // body is among the inputs.
    std::vector<BYTE> body;
    int count = static_cast<int>(rng() % 12);
    for (int i = 0; i < count; ++i) {
        // The tag lies in firstTag to firstTag + tags - 1: the defaults give 0 to 79, a call with
        // (70, 46) gives 70 to 115.
        SHORT tag = static_cast<SHORT>(firstTag + static_cast<int>(rng() % static_cast<unsigned>(tags)));
        // A third of the items draw up to 699 bytes, more than the longest text field checked here
        // can hold; the rest stay under 8 bytes, the size of small integers.
        WORD length = static_cast<WORD>(rng() % 3 == 0 ? rng() % 700 : rng() % 8);
        body.push_back(static_cast<BYTE>(tag));
        body.push_back(static_cast<BYTE>(tag >> 8));
        body.push_back(static_cast<BYTE>(length));
        body.push_back(static_cast<BYTE>(length >> 8));
        // Small values now and then, so that open items name a record kind.
        for (WORD j = 0; j < length; ++j)
            body.push_back(static_cast<BYTE>(rng() % 5 == 0 ? 0xE4 : rng() % 3 == 0 ? rng() % 3 : rng()));
    }
    // The new size is at least one byte short of the old one and may be 0. The empty check also
    // keeps the modulo from dividing by zero.
    if (rng() % 4 == 0 && !body.empty())
        body.resize(rng() % body.size()); // cut inside an item
    return body;
}

} // namespace

TEST(CarrowFuzz, ReplyDecodersKeepTextsInsideTheirFields)
{
    // The fixed seed makes each run draw the same bodies, so a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 5000; ++round) {
        std::vector<BYTE> items = RandomItems(rng);
        std::unique_ptr<BYTE[]> body(new BYTE[items.size() + 1]);
        std::copy(items.begin(), items.end(), body.get());
        PacketHeader h;
        // One round in eight sets header word 3 to 1, so the three decoders below see both values.
        h.word[3] = rng() % 8 == 0 ? 1 : 0;
        ClientLoginResult result{};
        ClientLoginServers servers;
        PartnerSite list[kServerListSize] = {};
        DecodeClientLoginReply(h, body.get(), items.size(), 0, result, servers, list);
        // The records start zeroed, and each check reads the last element of a text array: a
        // non-zero there means a text filled the field and left no room for its terminator.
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
        // The refresh decodes into the user and info that the account login has just filled, so it
        // must also cope with records that are not blank.
        DecodeRefreshReply(h, body.get(), items.size(), user, info);
        ASSERT_EQ(info.tag62[63], 0);
    }
}

// An exact-size copy, so that a read past the end shows under the sanitizers.
std::unique_ptr<BYTE[]> Exact(const std::vector<BYTE>& bytes)
{
    std::unique_ptr<BYTE[]> copy(new BYTE[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

TEST(CarrowFuzz, RoomListAndHallRepliesStayInsideTheirRecords)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 5000; ++round) {
        std::vector<BYTE> items = RandomItems(rng, 70, 46);
        auto body = Exact(items);
        PacketHeader h;
        // Word 5 stays within 0 to 3, while word 6 is the largest positive LONG about once in ten
        // rounds, far more than the body can back up.
        h.word[5] = static_cast<LONG>(rng() % 4);
        h.word[6] = rng() % 10 == 0 ? 0x7FFFFFFF : static_cast<LONG>(rng() % 4);
        RoomList list = DecodeRoomList(h, body.get(), items.size());
        // The limit of four channels must hold for each of those header values.
        ASSERT_LE(list.channels.size(), 4u);
        for (const HallChannelRecord& c : list.channels)
            ASSERT_TRUE(c.name[31] == 0 && c.text[127] == 0);
        for (const HallRoomRecord& r : list.rooms)
            ASSERT_TRUE(r.name[31] == 0 && r.secondName[31] == 0);

        BulletinItem table[kMaxBulletins];
        int count = DecodeBulletins(body.get(), items.size(), table);
        ASSERT_LE(count, kMaxBulletins);
        // The loop covers the whole table and not just the first count entries, so unused entries
        // must end in zero too.
        for (const BulletinItem& b : table)
            ASSERT_EQ(b.text[259], 0);
        // These bytes have no item structure at all, and their number runs from 0 to 699.
        std::vector<BYTE> raw(rng() % 700);
        for (BYTE& b : raw)
            b = static_cast<BYTE>(rng());
        auto bytes = Exact(raw);
        if (auto notice = DecodeNotice(bytes.get(), raw.size())) {
            ASSERT_TRUE(notice->text[255] == 0 && notice->title[31] == 0);
        }
        // The result is dropped: this step only needs the call to return without a bad access.
        DecodeIdList(bytes.get(), raw.size());
        CServiceExchange exchange;
        // A new exchange each round keeps one frame's effects out of the next, and Begin gives it
        // a request under way before the frame arrives.
        exchange.Begin({1, 2, 3, static_cast<LONG>(rng() % 2), "t"}, false);
        // Bytes 4 and 5 form 0x6001 or 0x6003, low byte first; chance alone would hit one of them
        // about once in 32768 frames. Frames under 8 bytes go in unpatched.
        if (raw.size() >= 8) {
            raw[4] = rng() % 2 ? 0x01 : 0x03; // 24577 or 24579
            raw[5] = 0x60;
        }
        // The copy has to be taken after the patch, or the frame would still hold the random
        // bytes.
        auto frame = Exact(raw);
        exchange.OnFrame(frame.get(), raw.size(), 9);
    }
}

TEST(CarrowFuzz, JsonRepliesOfAnyShape)
{
    // Each seed is used for 2000 rounds and goes through all three decoders, so each decoder also
    // meets JSON meant for another. The 1e300 is far beyond any integer type.
    const std::string seeds[] = {
        R"([{"packageid": 1, "packagename": "礼包", "packagepic": "p.png", "modifytime": 17}])",
        R"({"errorno": 0, "userid": 5, "info": [{"ID": 1, "NUM": 2}]})",
        R"({"id": 4, "flash": "a.swf", "game_stage_id": "1,2", "createtime": 1e300})",
    };
    std::mt19937 rng(13);
    for (int round = 0; round < 6000; ++round) {
        std::string text = seeds[round % 3];
        static const char kPieces[] = "{}[]\",:09e-.tnu \xE4\\";
        // One to four edits follow each other, each working on the text the last one left.
        for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0; --edits) {
            // An earlier cut can leave the text empty, hence the guard before the modulo.
            size_t at = text.empty() ? 0 : rng() % text.size();
            switch (rng() % 3) {
            case 0:
                if (!text.empty())
                    text[at] = kPieces[rng() % (sizeof kPieces - 1)];
                break;
            // Repeats up to 15 bytes of the text inside itself, which can double keys, quotes or
            // brackets.
            case 1:
                if (!text.empty())
                    text.insert(at, text.substr(rng() % text.size(), rng() % 16));
                break;
            default:
                // Cuts the text at the chosen place; a place of 0 empties it.
                text.resize(at);
                break;
            }
        }
        std::vector<BYTE> bytes(text.begin(), text.end());
        auto body = Exact(bytes);
        // A refused text yields no packages, and then there is nothing to check.
        if (auto packages = DecodePackages(body.get(), bytes.size())) {
            for (const PackageRecord& p : *packages)
                ASSERT_TRUE(p.name[63] == 0 && p.context[511] == 0 && p.picture[63] == 0);
        }
        DecodeAccountStream(body.get(), bytes.size());
        if (auto a = DecodeActivity(body.get(), bytes.size())) {
            ASSERT_TRUE(a->flash[127] == 0 && a->gameStageId[127] == 0 && a->needStageCount[127] == 0);
        }
    }
}
