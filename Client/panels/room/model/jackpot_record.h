// The room's jackpot record as the caption bar's ticker reads it: the last
// winner of the grand prize, with lengths that may lie about the record.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <cstddef>

struct PartnerSite;

constexpr size_t kJackpotRecordSize = 140;

struct JackpotWinner {
    LONG userId = 0; // 0: nobody has won yet
    LONG prize = 0;  // coupons
    CString name;
    LONG kindId = 0;
    CString roomName;
};

// Reads the 140-byte record; every length is cut so that nothing outside
// the record is read.
JackpotWinner ReadJackpotRecord(const BYTE (&record)[kJackpotRecordSize]);

// The text of the last partner site listed with the kind id; empty when none.
CString JackpotKindText(LONG kindId, const PartnerSite* sites, int count);

// The ticker's line: the community's welcome while nobody has won.
CString JackpotTickerText(const JackpotWinner& winner, const CString& kindText);
// The winner part of the line as the bar draws it after the kind text.
CString JackpotWinnerText(const JackpotWinner& winner);
