// The hall's TCP streams (room list, events, packages, account) and the
// service connection. Not opened yet: the room list counts as a stream that
// cannot be started, so the client login starts the status poll itself.
#include "carrow_thread.h"

bool CCarrowThread::ConnectRoomList() { return false; }

void CCarrowThread::OnConnectRoomList(WPARAM, LPARAM) {}
void CCarrowThread::OnConnectEventStream(WPARAM, LPARAM) {}
void CCarrowThread::OnConnectPackageStream(WPARAM, LPARAM) {}
void CCarrowThread::OnConnectAccountStream(WPARAM, LPARAM) {}

LONG CCarrowThread::StartServiceRequest(LONG, LONG, LONG, LONG, const char*, LONG) { return 0; }
