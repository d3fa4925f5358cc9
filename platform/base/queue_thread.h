// A worker thread with a thread message queue, started the way the
// libraries' worker threads need it: the queue exists before the start
// returns, so the first PostThreadMessageW to it cannot be lost.
#pragma once

#include "wintypes.h"

#include <functional>
#include <thread>

// Runs body on a new thread; *threadId is its id once this returns.
std::thread StartQueueThread(std::function<void()> body, DWORD* threadId);
