/*
 * Forwards to the message queue, which holds the clock; the object has no state.
 */
#include "fake_timers.h"

#include "message_queue.h"

namespace uitest {

FakeTimers::FakeTimers() { queue::SetFakeClock(true); }
FakeTimers::~FakeTimers() { queue::SetFakeClock(false); }
void FakeTimers::Advance(UINT ms) { queue::AdvanceFakeClock(ms); }

} // namespace uitest
