// The room server's answers to the management requests, as the notice
// dispatcher hands them over: each handler writes its system lines into the
// room (kind -1 unless said otherwise) and applies the change to the users.
// A payload shorter than its record is ignored.
#pragma once

#include "room_management_target.h"

#include <cstddef>

// Server result codes.
constexpr LONG kResultNoRight = 21763;
constexpr LONG kResultListFull = 21764;
constexpr LONG kResultAlreadyIn = 21765;
constexpr LONG kResultNotIn = 21766; // for points: not enough points

// Managers and deputy owners (notice 14).
void OnManagerResult(const BYTE* payload, size_t size, IRoomManagementTarget& room);
// The blacklist (notice 29), the same layout.
void OnBlacklistResult(const BYTE* payload, size_t size, IRoomManagementTarget& room);
// Temporary managers (notice 28).
void OnTempManagerResult(const BYTE* payload, size_t size, IRoomManagementTarget& room);
// A user turned invisible or visible again (notice 24).
void OnInvisibleResult(const BYTE* payload, size_t size, IRoomManagementTarget& room);
// Points exchanged (notice 16).
void OnPointsResult(const BYTE* payload, size_t size, IRoomManagementTarget& room);
// A horn paid for, or refused (notice 18).
void OnHornPayment(const BYTE* payload, size_t size, IRoomManagementTarget& room);

// Whether the user of this role word stays out of the viewer's lists while
// invisible.
bool IsHiddenFromViewer(DWORD userRole, DWORD viewerAccountRole, DWORD viewerExtraFlags);
