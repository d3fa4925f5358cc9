// The gift bar's choices: a catalogue prop or a package prop picked, the
// spreading gift once the hall answers, the catalogue lookup and the weekly
// tally. The rules are the gift choice model's; here the bar hands it its
// boxes and the room.
#include "stage_bar.h"

#include "global_data.h"

// The room and the bar's boxes as the choice rules see them.
class CWndStageBar::Choice : public IGiftBarHost {
public:
    // Keeps a reference to the bar and no state of its own, so each entry point builds one on the
    // stack for a single call into the rules.
    explicit Choice(CWndStageBar& bar) : m_bar(bar) {}

    void ShowSystemText(const CString& text) override
    {
        // The room pointer stays null until SetRoomWnd is called, so each call that goes to the
        // room checks it first; without a room, messages and sends are dropped.
        if (m_bar.m_pRoom)
            m_bar.m_pRoom->ShowSystemText(text);
    }
    void ShowSystemMessage(const CString& text, int kind) override
    {
        if (m_bar.m_pRoom)
            m_bar.m_pRoom->ShowSystemMessage(text, kind);
    }
    void OpenPropDialog(LONG propId, LONG receiverId) override
    {
        // PropOf supplies a record with the id even when the catalogue has no such prop, so the
        // dialog request still reaches the room.
        if (m_bar.m_pRoom)
            m_bar.m_pRoom->OpenSpecialProp(PropOf(propId), receiverId, false);
    }
    bool GetPropInfo(LONG propId, PropInfo& out) override { return m_bar.GetPropInfo(propId, out) != 0; }
    bool GetRoomUser(LONG userId, CString& name) override
    {
        return m_bar.m_pRoom && m_bar.m_pRoom->GetRoomUser(userId, name);
    }
    std::vector<LONG> GetRoomUserIds() override
    {
        return m_bar.m_pRoom ? m_bar.m_pRoom->GetRoomUserIds() : std::vector<LONG>{};
    }
    void RemoveReceiver(LONG userId) override { m_bar.RemoveReceiver(userId); }
    // With no room there is nobody to ask, and the answer counts as no.
    bool AskEveryone(const CString& question) override { return m_bar.m_pRoom && m_bar.m_pRoom->Ask(question); }
    bool AskMoneyNotice(const CString& lead, const CString& receiver, const CString& gift) override
    {
        return m_bar.m_pRoom && m_bar.m_pRoom->AskMoneyNotice(lead, receiver, gift);
    }
    void SendGift(const GiftRequestBytes& request, int flag) override
    {
        if (m_bar.m_pRoom)
            m_bar.m_pRoom->SendGift(request, flag);
    }
    void SendPackageRequest(const std::string& json, LONG receiverId) override
    {
        if (m_bar.m_pRoom)
            m_bar.m_pRoom->SendJsonRequest(json, receiverId);
    }
    void OpenPackageHorn(int packageMode) override
    {
        if (m_bar.m_pRoom)
            m_bar.m_pRoom->OpenPackageHorn(packageMode);
    }
    void OpenPackageFireworks(LONG giftId, LONG propId) override
    {
        if (!m_bar.m_pRoom)
            return;
        // The record is looked up by the gift's id, while the package prop's id travels in the
        // argument where OpenPropDialog passes the receiver.
        PropInfo prop = PropOf(giftId);
        prop.ID = giftId;
        m_bar.m_pRoom->OpenSpecialProp(prop, propId, true);
    }
    long long Now() override { return g_GlobalData.Now(); }
    void OnTallyReset() override { g_GlobalData.ClearUserDatFile(); }

private:
    // The catalogue's entry, or a record holding only the id.
    PropInfo PropOf(LONG propId)
    {
        PropInfo prop{};
        if (!m_bar.GetPropInfo(propId, prop))
            prop.ID = propId;
        return prop;
    }
    CWndStageBar& m_bar;
};

// Takes a snapshot for one run of the rules. Most fields are copies, so changing them has no
// effect until WriteState carries back the few it handles.
GiftBarState CWndStageBar::ReadState() const
{
    GiftBarState s;
    const HallUserRecord& own = g_GlobalData.CurrentUser;
    s.viewerId = own.userId;
    s.viewerName = own.nickName;
    s.money = own.dotMoney;
    s.partnerId = g_GlobalData.GetPartnerId();
    // Room number 0 stands for no room.
    s.roomNumber = m_pRoom ? m_pRoom->GetRoomNumber() : 0;
    s.receiverText = GetReceiverText();
    s.receiverId = m_nReceiverId;
    s.countText = GetCountText();
    s.countLocked = m_bCountLocked;
    s.moneyNoticeOn = g_GlobalData.MoneyNoticeAble != 0;
    s.moneyNoticeNum = g_GlobalData.MoneyNoticeNum;
    s.newLook = m_look.newLook;
    s.tally.weekStamp = g_GlobalData.UserDatWeekStamp;
    // The records are shared by pointer, so the rules change the global list directly; the week
    // stamp above is a copy and has to be written back.
    s.tally.records = &g_GlobalData.UserDatRecords;
    return s;
}

// Carries back only the count text, the receiver and the week stamp; a change to any other copied
// field is lost. The comparison is with what the bar holds now, not with the earlier snapshot, so
// the state wins over anything changed in between.
void CWndStageBar::WriteState(const GiftBarState& s)
{
    if (s.countText != GetCountText())
        SetCountText(s.countText);
    // Text and id are set together if either differs, which keeps the shown name and the stored id
    // in step.
    if (s.receiverId != m_nReceiverId || s.receiverText != GetReceiverText())
        SetReceiver(s.receiverText, s.receiverId);
    g_GlobalData.UserDatWeekStamp = s.tally.weekStamp;
}

// Five ids answer 0 and every other id answers 1, unknown ones included: 2108 gives 0, 2107 gives
// 1.
int CWndStageBar::IsPlainProp(LONG propId) const
{
    switch (propId) {
    case 2082:
    case 2099:
    case 2108:
    case 2109:
    case 2110: return 0;
    default: return 1;
    }
}

void CWndStageBar::OnPropChosen(LONG propId)
{
    // The order is snapshot, rules, write back. The rules function shares this method's name, so
    // the call needs the leading :: to avoid calling the method itself.
    GiftBarState state = ReadState();
    Choice host(*this);
    ::OnPropChosen(state, host, propId);
    WriteState(state);
}

void CWndStageBar::SendPackageProp(LONG propId)
{
    if (!m_pRoom)
        return;
    // Both start at 0, which is what the rules receive if the lookup fills nothing in.
    int type = 0, giftId = 0;
    g_GlobalData.GetPackagePropInfo(propId, type, giftId);
    GiftBarState state = ReadState();
    Choice host(*this);
    ::SendPackageProp(state, host, propId, type, giftId);
    WriteState(state);
}

void CWndStageBar::SetSpreadingResults(const CString& message, LONG targetRoomId, LONG propId, WORD receiverClass)
{
    // Nothing is sent here: the values wait for OnHallText, and a second call before then replaces
    // the first.
    m_spreading = {true, message, targetRoomId, propId, receiverClass};
}

LRESULT CWndStageBar::OnHallText(WPARAM, LPARAM text)
{
    if (!m_pRoom)
        return 1;
    GiftBarState state = ReadState();
    Choice host(*this);
    // The lParam is read as a null-terminated wide string, and a null pointer becomes an empty
    // text.
    SendSpreadingGift(state, host, m_spreading, text ? CString(reinterpret_cast<const WCHAR*>(text)) : CString());
    WriteState(state);
    return 1;
}

void CWndStageBar::ReloadPackagePage()
{
    // The page may be absent, or exist before its window does; both cases are skipped.
    if (!m_packagePage || !m_packagePage->GetSafeHwnd())
        return;
    // The props are loaded first so that the scroll bar and the repaint work from the new
    // contents.
    m_packagePage->LoadPackageProps(g_GlobalData.PropIds, g_GlobalData.Packages, m_pRoom);
    m_packagePage->UpdateScrollBar();
    m_packagePage->Invalidate(FALSE);
}

void CWndStageBar::UpdatePackageCount(const LONG (&record)[23])
{
    if (m_packagePage && m_packagePage->GetSafeHwnd())
        m_packagePage->SetPropCount(record);
}

int CWndStageBar::GetPropInfo(LONG propId, PropInfo& out)
{
    // The result is copied into out under the lock, so the caller can use it after the lock is
    // released.
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    return FindProp(m_catalogue.props, propId, out) ? 1 : 0;
}

int CWndStageBar::QueryPropUserRecord(LONG propId, LONG userId, UserDatRecord& out)
{
    // The stamp is copied into the tally but the records are reached by pointer, hence the write
    // back of the stamp at the end.
    GiftTally tally{g_GlobalData.UserDatWeekStamp, &g_GlobalData.UserDatRecords};
    TallyLookup found;
    {
        // The inner block releases the lock before the file is cleared.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        found = QueryGiftTally(tally, propId, userId, g_GlobalData.Now(), out);
    }
    if (found == TallyLookup::Reset)
        g_GlobalData.ClearUserDatFile();
    g_GlobalData.UserDatWeekStamp = tally.weekStamp;
    return found == TallyLookup::Found ? 1 : 0;
}

void CWndStageBar::UpdatePropUserRecord(LONG propId, LONG userId, LONG amount, LONG noticeCount, LONG noticeValue,
                                        bool received)
{
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    // The notice figures go to the catalogue entry and amount goes to the weekly tally. With
    // received true, noticeCount 10 and noticeValue 500, receivedCount grows by 10 and
    // receivedValue by 500, while the sent pair stays. A prop missing from the catalogue is still
    // tallied below.
    for (PropInfo& prop : m_catalogue.props) {
        if (prop.ID != propId)
            continue;
        (received ? prop.receivedCount : prop.sentCount) += noticeCount;
        (received ? prop.receivedValue : prop.sentValue) += noticeValue;
        break;
    }
    GiftTally tally{g_GlobalData.UserDatWeekStamp, &g_GlobalData.UserDatRecords};
    TallyChange change = UpdateGiftTally(tally, propId, userId, amount, received);
    // SendMessage returns only after the dialog has handled the message, so the pointer to this
    // local record is good for that long; a dialog that needs the record later must copy it.
    if (m_pRecordsDialog && m_pRecordsDialog->GetSafeHwnd())
        m_pRecordsDialog->SendMessage(WM_PROP_RECORD, change.appended ? 0 : 1, reinterpret_cast<LPARAM>(&change.record));
}

void CWndStageBar::RemoveUserRecords(LONG userId)
{
    if (!m_pRecordsDialog || !m_pRecordsDialog->GetSafeHwnd())
        return;
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    // Only the dialog's rows go; the records themselves stay in the tally, so FillAllUserRecords
    // would show them again.
    for (UserDatRecord& record : g_GlobalData.UserDatRecords)
        if (record.secondKey == userId)
            m_pRecordsDialog->SendMessage(WM_PROP_RECORD, 2, reinterpret_cast<LPARAM>(&record));
}

void CWndStageBar::FillAllUserRecords()
{
    if (!m_pRecordsDialog || !m_pRecordsDialog->GetSafeHwnd())
        return;
    // The lock is held through the whole loop, including the dialog's handling of each message, so
    // that handler must not add or remove tally records.
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    for (UserDatRecord& record : g_GlobalData.UserDatRecords)
        m_pRecordsDialog->SendMessage(WM_PROP_RECORD, 0, reinterpret_cast<LPARAM>(&record));
}
