// The bodies of the notice, bulletin and id-list replies.
#pragma once

#include "carrow_records.h"

#include <cstddef>
#include <optional>
#include <vector>

constexpr size_t kNoticeWireSize = 620;
constexpr int kMaxBulletins = 12;
constexpr size_t kMaxIdListBody = 1280;

// The first 620 bytes with the text and title turned into UTF-16 in place;
// none for a shorter body.
std::optional<NoticeRecord> DecodeNotice(const BYTE* body, size_t size);

// Tag 50 sets the current item's id, 57 its value, 54 its text (items over
// 512 bytes are ignored) and completes it. Returns the number completed.
int DecodeBulletins(const BYTE* body, size_t size, BulletinItem (&items)[kMaxBulletins]);

// The ids of the body, each non-zero one once, in order; none for a body of
// more than 1280 bytes.
std::optional<std::vector<LONG>> DecodeIdList(const BYTE* body, size_t size);
