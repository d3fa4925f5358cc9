// The callback interface through which Carrow reports to the main program.
// Every call runs on a Carrow thread; records passed are valid only during
// the call, so an implementation copies what it keeps.
#pragma once

#include "carrow_records.h"

class ICarrowNotify {
public:
    virtual void OnStatus(LONG value) = 0;
    virtual void OnNotice(const NoticeRecord* notice) = 0;
    virtual void OnIdListEntry(const void* record, LONG a, LONG b, LONG value) = 0;
    virtual void OnIdRemoved(LONG id) = 0;
    virtual void OnBulletins(LONG type, LONG count, const BulletinItem* items) = 0;
    virtual void OnReadme(LONG result) = 0;
    virtual void OnLoginResult(LONG result, const ClientLoginResult* login) = 0;
    virtual void OnAccountLogin(LONG result, const HallUserRecord* user) = 0;
    virtual void OnAccountInfo(LONG result, const AccountInfoRecord* info) = 0;
    virtual void Reserved9() = 0;
    virtual void OnRoomList(LONG channelCount, const HallChannelRecord* channels, LONG roomCount,
                            const HallRoomRecord* rooms) = 0;
    virtual void OnServiceReply(LONG flag, LONG a, LONG b, LONG c, LONG d, LONG e) = 0;
    virtual void OnUserUpdates(const BYTE* records, LONG count) = 0;
    virtual void OnProgramUrl(LONG programId, LONG t, const char* data, LONG length) = 0;
    virtual void OnQueryValue(LONG value) = 0;
    // The body, when there is one, is at least a RoomServerRecord long (zero-filled).
    virtual void OnRoomServer(LONG result, const BYTE* body) = 0;
    virtual void OnUpdateRequest1(LONG value) = 0;
    virtual void OnUpdateRequest2(LONG value) = 0;
    virtual void OnTextReply(LONG result, LONG word5, const BYTE* body) = 0;
    virtual void OnTextReply2(LONG result, const BYTE* body) = 0;
    // count records of 248 bytes.
    virtual void OnEventRecords(LONG count, const BYTE* records) = 0;
    virtual void OnAccountStream(LONG count, const AccountStreamItem* items) = 0;
    virtual void OnPackages(LONG count, const PackageRecord* packages) = 0;
    virtual void OnActivities(const ActivityRecord* activity) = 0;
    virtual ~ICarrowNotify() = default;
};
