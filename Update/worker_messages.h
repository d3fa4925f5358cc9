// Messages between the update dialog and its worker thread.
#pragma once

#include "threadqueue.h"

constexpr UINT WM_UPDATE_PROGRESS = WM_USER + 100;        // expected total, bytes so far
constexpr UINT WM_UPDATE_FILE_STATUS = WM_USER + 101;     // 1 working (name), 0 done (count), -1 failed (name)
constexpr UINT WM_UPDATE_MANIFEST_STATUS = WM_USER + 102; // 1 fetching, 0 read (file count), -1 failed
constexpr UINT TM_DOWNLOAD_STEP = WM_USER + 105;          // to the worker: do the next unit of work

// Report values travel as WPARAM; -1 is all bits set.
constexpr WPARAM kStatusWorking = 1;
constexpr WPARAM kStatusDone = 0;
constexpr WPARAM kStatusFailed = static_cast<WPARAM>(-1);
