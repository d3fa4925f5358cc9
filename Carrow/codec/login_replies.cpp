/*
 * Decodes the three login replies from packet header words and TLV items into the caller's
 * records. The client login takes its base values from the header, then lets tags replace or add
 * to them and fills the partner list from pairs of items. The account login and the refresh share
 * one tag decoder for the account info; just the account login goes on to the wider user tags.
 * Both stop at a result other than 0 in word 3. Tags without a case are skipped.
 */
#include "login_replies.h"

#include "text_fields.h"
#include "tlv_item.h"

#include <cstring>

namespace {

// Text items longer than their tag's limit are ignored, not cut.
bool Within(const TlvItem& item, size_t limit) { return item.length <= limit; }

// Updates in place or appends: a used slot with the same id only gets the new name, otherwise the
// entry takes the first free slot. A slot is free when its id is 0 and its name is empty, so an
// entry with id 0 and a name counts as used. With {5, "A"} in the list, {5, "B"} renames that
// slot. When the list is full, a new entry is dropped.
void AddServerListEntry(PartnerSite (&list)[kServerListSize], const PartnerSite& entry)
{
    for (PartnerSite& site : list) {
        if (site.id == entry.id && (site.id != 0 || site.name[0] != 0)) {
            std::memcpy(site.name, entry.name, sizeof site.name);
            return;
        }
    }
    // Runs only after the whole list was searched for the id, so a free slot ahead of a match
    // cannot produce a duplicate.
    for (PartnerSite& site : list) {
        if (site.id == 0 && site.name[0] == 0) {
            site = entry;
            return;
        }
    }
}

// Tags the account login and the refresh share.
bool DecodeAccountInfoTag(const TlvItem& item, HallUserRecord& user, AccountInfoRecord& info)
{
    // True means the tag belongs to this group, even if its item held no integer and nothing was
    // stored; the account login then does not offer it to DecodeUserTag.
    switch (item.tag) {
    case 1: if (item.HasInt()) user.userId = item.Int(); return true;
    case 61: if (item.HasInt()) info.tag61 = item.Int(); return true;
    case 62: RawToField(info.tag62, item.Bytes()); return true;
    case 63: RawToField(info.tag63, item.Bytes()); return true;
    case 64: RawToField(info.tag64, item.Bytes()); return true;
    case 65: RawToField(info.tag65, item.Bytes()); return true;
    case 66: if (item.HasInt()) info.valid = item.Int(); return true;
    default: return false;
    }
}

void DecodeUserTag(const TlvItem& item, HallUserRecord& user)
{
    switch (item.tag) {
    // The limit of 64 counts UTF-8 bytes on the wire; a name that passes it may still be cut to
    // the field's size in UTF-16 units.
    case 2: if (Within(item, 64)) Utf8ToWideField(user.nickName, item.Bytes()); return;
    case 4: RawToField(user.token, item.Bytes()); return;
    case 8: Utf8ToWideField(user.avatar, item.Bytes()); return;
    case 14: if (Within(item, 64)) Utf8ToWideField(user.userName, item.Bytes()); return;
    case 67: RawToField(user.signText, item.Bytes()); return;
    default: break;
    }
    // Text tags have returned by now, so what is left needs an integer; an item without one leaves
    // its field as it was.
    if (!item.HasInt())
        return;
    LONG v = item.Int();
    switch (item.tag) {
    case 5: user.tag5 = v; break;
    case 6: user.tag6 = v; break;
    case 7: user.tag7 = v; break;
    case 9: user.secondFlags = v; break;
    case 10: user.roleWord = static_cast<DWORD>(v); break;
    case 11: user.tag11 = v; break;
    case 12: user.experience = v; break;
    case 13: user.accountNumber = v; break;
    case 15: user.coins = v; break;
    case 16: user.dotMoney = v; break;
    case 17: user.lockedMoney = v; break;
    case 18: user.money = v; break;
    case 19: user.tag19 = v; break;
    case 47: user.extraFlags = v; break;
    case 68: user.tag68 = v; break;
    case 69: user.hdFlag = v; break;
    default: break;
    }
}

} // namespace

void DecodeClientLoginReply(const PacketHeader& header, const BYTE* body, size_t bodySize, DWORD localAddress,
                            ClientLoginResult& result, ClientLoginServers& servers,
                            PartnerSite (&serverList)[kServerListSize])
{
    const LONG* w = header.word;
    servers.serviceServer = static_cast<DWORD>(w[6]);
    servers.updateServer = static_cast<DWORD>(w[7]);
    servers.keepAliveServer = static_cast<DWORD>(w[9]);
    servers.channelServer = static_cast<DWORD>(w[10]);
    servers.serviceConnectionServer = 0;

    // The result in word 3 is stored but not tested: unlike the account login, this reply has its
    // tags decoded whatever the result is.
    result.result = w[3];
    result.word2 = w[2];
    result.serverVersion = w[4];
    result.word5 = w[5];
    result.localAddress = localAddress;
    result.serviceServer = static_cast<DWORD>(w[6]);
    result.updateServer = static_cast<DWORD>(w[7]);
    result.word9 = w[9];
    result.word10 = w[10];
    result.word8 = w[8];

    PartnerSite pending{};
    TlvWalker walker(body, bodySize);
    TlvItem item;
    while (walker.Next(item)) {
        // The continue statements in this switch go on to the next item of the while loop; only
        // the default case reaches the integer tags below.
        switch (item.tag) {
        case 42: if (Within(item, 512)) Utf8ToAnsiField(result.tag42Text, item.Bytes()); continue;
        case 44: if (Within(item, 128)) Utf8ToAnsiField(result.tag44Text, item.Bytes()); continue;
        // The name completes a list entry, so its id (tag 45) has to come before it. Tag 45 with 7
        // followed by tag 46 with "X" adds {7, "X"}; pending is then cleared so that the id does
        // not carry over to the next name.
        case 46:
            if (Within(item, 64)) {
                Utf8ToWideField(pending.name, item.Bytes());
                AddServerListEntry(serverList, pending);
                pending = PartnerSite{};
            }
            continue;
        default: break;
        }
        if (!item.HasInt())
            continue;
        LONG v = item.Int();
        switch (item.tag) {
        // Tags 20 to 23 override the header words in result only; servers keeps words 6, 7, 9 and
        // 10.
        case 20: result.serviceServer = static_cast<DWORD>(v); break;
        case 21: result.updateServer = static_cast<DWORD>(v); break;
        case 22: result.word9 = v; break;
        case 23: result.word10 = v; break;
        case 24: result.diyIniWordSum = v; break;
        case 25: servers.updaterWordSum = v; break;
        case 26: result.streamIniWordSum = v; break;
        case 27: result.tag27 = v; break;
        case 28: servers.loginFlags = v; break;
        case 29: servers.serviceConnectionServer = static_cast<DWORD>(v); break;
        case 43: result.listValue = v; break;
        case 45: pending.id = v; break;
        case 48: servers.loginValue = v; break;
        default: break;
        }
    }
}

void DecodeAccountLoginReply(const PacketHeader& header, const BYTE* body, size_t bodySize, HallUserRecord& user,
                             AccountInfoRecord& info)
{
    // Cleared before the result is checked, so a refused login leaves no account info from an
    // earlier one. The user record is not cleared: tags that are absent keep their old values.
    info = AccountInfoRecord{};
    user.loginResult = header.word[3];
    if (header.word[3] != 0)
        return;
    TlvWalker walker(body, bodySize);
    TlvItem item;
    while (walker.Next(item)) {
        if (!DecodeAccountInfoTag(item, user, info))
            DecodeUserTag(item, user);
    }
}

void DecodeRefreshReply(const PacketHeader& header, const BYTE* body, size_t bodySize, HallUserRecord& user,
                        AccountInfoRecord& info)
{
    info = AccountInfoRecord{};
    user.loginResult = header.word[3];
    if (header.word[3] != 0)
        return;
    TlvWalker walker(body, bodySize);
    TlvItem item;
    // The decoder's return value is ignored on purpose of scope: a refresh changes the user id and
    // the account info, while names, money and the other user tags stay as they were.
    while (walker.Next(item))
        DecodeAccountInfoTag(item, user, info);
}
