/*
 * Keeps the account list that the fake's sides share and answers lookups by sign and by name.
 * Until SetCommunityAccounts is called the list is three built-in accounts, built anew on each
 * call; afterwards it is the stored one. Both pass through Numbered, so ids and signs follow the
 * list order.
 */
#include "sample_accounts.h"

#include "room_rights.h"

#include <mutex>

namespace fake {

namespace {

// Guards g_accounts and g_set. The flag is separate from the list so that an empty list, once set,
// stays empty instead of bringing back the built-in accounts.
std::mutex g_lock;
std::vector<FakeAccount> g_accounts;
bool g_set = false;

FakeAccount Account(const char* name, int32_t roleWord, int32_t accountId = 0)
{
    FakeAccount a;
    a.accountId = accountId;
    a.name = name;
    a.password = "ostrel123";
    a.roleWord = roleWord;
    return a;
}

std::vector<FakeAccount> Numbered(std::vector<FakeAccount> accounts)
{
    int32_t next = kFirstAccountUserId;
    // User id and sign are overwritten, while an account id or nick already given is kept: tester
    // keeps 10001, and tester2 gets 20000002 for both ids.
    for (FakeAccount& a : accounts) {
        a.userId = next++;
        if (!a.accountId)
            a.accountId = a.userId;
        if (a.nick.empty())
            a.nick = a.name;
        a.sign = "sign" + std::to_string(a.userId);
    }
    return accounts;
}

} // namespace

std::vector<FakeAccount> CommunityAccounts()
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_set)
        return Numbered({Account("tester", 0, 10001), Account("tester2", 0), Account("admin", kRoleSysManager)});
    return g_accounts;
}

void SetCommunityAccounts(std::vector<FakeAccount> accounts)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_accounts = Numbered(std::move(accounts));
    g_set = true;
}

int64_t SignOwner(const std::string& sign)
{
    for (const FakeAccount& a : CommunityAccounts())
        if (a.sign == sign)
            return a.userId;
    return 0;
}

int32_t CommunityUserId(const std::string& name)
{
    for (const FakeAccount& a : CommunityAccounts())
        if (a.name == name)
            return a.userId;
    return 0;
}

} // namespace fake
