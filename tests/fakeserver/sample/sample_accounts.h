// The accounts of the sample community, shared by the fake's sides: the hall
// lets them log in, the room server knows their user ids and role words.
#pragma once

#include "fake_hall_server.h"

#include <string>
#include <vector>

namespace fake {

constexpr int32_t kFirstAccountUserId = 20000001;

// tester (also by account id 10001), tester2 (a second client) and admin (a
// system manager), all with the password "ostrel123", unless
// SetCommunityAccounts named others.
// User ids follow their order from 20000001 on; each has a sign of its own,
// "sign" and the user id.
std::vector<FakeAccount> CommunityAccounts();
// The user id of the account with that sign; 0: none.
int64_t SignOwner(const std::string& sign);
// The accounts as NAME, PASSWORD, account id (0: the user id) and role word;
// their user ids are given here.
void SetCommunityAccounts(std::vector<FakeAccount> accounts);
// The user id of the account of that name, or 0.
int32_t CommunityUserId(const std::string& name);

} // namespace fake
