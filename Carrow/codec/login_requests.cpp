/*
 * Builds the three login requests: identity values go into fixed header words, the rest into TLV
 * items of the body, and BuildPacket joins the two. The word positions are part of the wire format
 * and differ between the requests.
 */
#include "login_requests.h"

#include "hall_command.h"
#include "packet_header.h"
#include "tlv_item.h"

#include <cstring>

namespace {

std::vector<BYTE> Packet(PacketHeader& h, const std::vector<BYTE>& body)
{
    return BuildPacket(h, body.data(), body.size());
}

// Stops at the field's size, so a text that fills its whole array without a NUL is still measured
// within it.
size_t FieldLength(const char* field, size_t size) { return strnlen(field, size); }

} // namespace

std::vector<BYTE> BuildClientLoginRequest(const LoginIdentity& id, LONG updaterWordSum)
{
    PacketHeader h;
    h.word[1] = ToWord(HallCommand::ClientLogin);
    h.word[2] = id.userId;
    h.word[4] = id.clientVersion;
    h.word[5] = updaterWordSum;
    h.word[6] = id.value2;
    h.word[7] = id.secondValue;
    h.word[8] = id.value3;
    h.word[9] = id.value4;
    std::vector<BYTE> body;
    // The writer works on the body it is given, so a temporary is enough and the item is in place
    // before Packet reads it.
    TlvWriter(body).AddInt(27, id.value5);
    return Packet(h, body);
}

std::vector<BYTE> BuildAccountLoginRequest(const LoginIdentity& id, const AccountLoginRecord& account)
{
    PacketHeader h;
    h.word[1] = ToWord(HallCommand::AccountLogin);
    h.word[2] = id.userId;
    h.word[4] = id.clientVersion;
    h.word[6] = id.value2;
    h.word[7] = id.secondValue;
    std::vector<BYTE> body;
    TlvWriter w(body);
    w.AddInt(1, account.accountId);
    // Name and password go out without their NUL; 5 and 8 characters make a packet of 73 bytes.
    w.AddBytes(2, account.name, FieldLength(account.name, sizeof account.name));
    w.AddBytes(3, account.password, FieldLength(account.password, sizeof account.password));
    return Packet(h, body);
}

std::vector<BYTE> BuildRefreshRequest(const LoginIdentity& id, LONG value)
{
    PacketHeader h;
    h.word[1] = ToWord(HallCommand::RefreshAccount);
    h.word[2] = id.userId;
    h.word[6] = id.value2;
    h.word[7] = id.secondValue;
    std::vector<BYTE> body;
    TlvWriter(body).AddInt(1, value);
    return Packet(h, body);
}
