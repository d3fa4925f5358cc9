// The hall's bulletin line: a rotating list of short notices, each scrolling
// in, pausing for its display time and scrolling out before the next.
#pragma once

#include "zw_static.h"

#include <vector>

// WM_HALL_BULLETIN: wParam the count, lParam the notice records (UTF-8
// texts), valid during the call. A count of 0 or less stops the line.
constexpr UINT WM_HALL_BULLETIN = WM_USER + 9;

#pragma pack(push, 1)
// One notice: the text is UTF-8 (260 bytes) or UTF-16 (130 units), each
// ending at its first NUL or at the end of the field.
struct AdvNoticeRecord {
    int32_t id;
    union {
        char narrow[260];
        char16_t wide[130];
    } text;
    int32_t seconds; // how long the notice stands in the middle
};
#pragma pack(pop)
static_assert(sizeof(AdvNoticeRecord) == 268);

class CAdvStatic : public CZWStatic {
    DECLARE_DYNAMIC(CAdvStatic)
public:
    static constexpr UINT_PTR kScrollTimer = 1;

    CAdvStatic();

    int m_nCurrent = 0;
    int m_nCount = 0;
    int m_nCurrentId = 0;
    std::vector<AdvNoticeRecord> m_items;

    // Notices with UTF-16 texts; starts the line at 200 ms a tick when it
    // does not run yet.
    void SetItems(const AdvNoticeRecord* records, int count);
    // Shows the next notice.
    void OnScrollCycle() override;

protected:
    afx_msg LRESULT OnHallBulletin(WPARAM count, LPARAM records);
    DECLARE_MESSAGE_MAP()

    void Replace(const AdvNoticeRecord* records, int count);
    void Start(UINT period);
    CString TextOf(const AdvNoticeRecord& record) const;
};
