// Replies of the polls and queries: notices, id lists, bulletins, the
// status poll and the JSON replies. None is taken apart yet; the requests
// still go out on schedule and their replies are accepted and dropped.
#include "carrow_thread.h"

void CCarrowThread::DispatchHallReply(const HallReply&) {}
