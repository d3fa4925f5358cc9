// Fuzz target for the hall's UDP replies: one datagram (header and body) into
// every reply decoder, as the worker hands a reply's body to the one its
// command names. Texts must stay terminated inside their fields.
#include "codec/hall_replies.h"
#include "codec/json_replies.h"
#include "codec/login_replies.h"
#include "exact_copy.h"
#include "hall_reply.h"

#include <cstdint>
#include <cstdlib>

namespace {

template <size_t N>
void ExpectTerminated(const char (&field)[N])
{
    if (field[N - 1] != 0)
        std::abort();
}

template <size_t N>
void ExpectTerminated(const WCHAR (&field)[N])
{
    if (field[N - 1] != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // What the worker accepts: a whole header, no more than its receive buffer.
    if (size < static_cast<size_t>(kPacketHeaderSize) || size > static_cast<size_t>(HallReply::kCapacity))
        return 0;
    const PacketHeader header = PacketHeader::Read(data);
    const size_t bodySize = size - kPacketHeaderSize;
    auto body = ExactCopy(data + kPacketHeaderSize, bodySize);

    ClientLoginResult result{};
    ClientLoginServers servers;
    PartnerSite list[kServerListSize] = {};
    DecodeClientLoginReply(header, body.get(), bodySize, 0x0100007F, result, servers, list);
    ExpectTerminated(result.tag42Text);
    ExpectTerminated(result.tag44Text);
    for (const PartnerSite& site : list)
        ExpectTerminated(site.name);

    HallUserRecord user{};
    AccountInfoRecord info{};
    DecodeAccountLoginReply(header, body.get(), bodySize, user, info);
    DecodeRefreshReply(header, body.get(), bodySize, user, info);
    ExpectTerminated(user.nickName);
    ExpectTerminated(user.userName);
    ExpectTerminated(user.token);
    ExpectTerminated(user.signText);
    ExpectTerminated(info.tag62);
    ExpectTerminated(info.tag65);

    if (auto notice = DecodeNotice(body.get(), bodySize)) {
        ExpectTerminated(notice->text);
        ExpectTerminated(notice->title);
    }
    BulletinItem bulletins[kMaxBulletins] = {};
    if (DecodeBulletins(body.get(), bodySize, bulletins) > kMaxBulletins)
        std::abort();
    for (const BulletinItem& b : bulletins)
        ExpectTerminated(b.text);
    if (auto ids = DecodeIdList(body.get(), bodySize))
        for (LONG id : *ids)
            if (id == 0)
                std::abort();
    DecodeActivity(body.get(), bodySize);
    return 0;
}
