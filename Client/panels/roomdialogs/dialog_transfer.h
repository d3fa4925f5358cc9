// Moves the room's users to another room ("转移房间用户").
#pragma once

#include "dialog_popup.h"
#include "zw_edit.h"
#include "zw_static.h"

constexpr UINT IDD_TRANSFER = 331;
constexpr int IDC_TRANSFER_ROOM = 1143, IDC_TRANSFER_LABEL = 1117;

// What the dialog needs of the room window.
class IRoomTransferHost {
public:
    virtual LONG GetRoomId() const = 0;
    // Nothing is sent for a zero target.
    virtual void TransferUsers(LONG sourceRoom, LONG targetRoom) = 0;

protected:
    ~IRoomTransferHost() = default;
};

class CDialogTransfer : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogTransfer)
public:
    static const DialogResource kTemplate;
    explicit CDialogTransfer(CWnd* parent = nullptr);
    void SetRoomWindow(IRoomTransferHost* room) { m_pRoom = room; }
    // The number typed, 0 when none (or without an edit window).
    LONG GetTargetRoom() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

private:
    IRoomTransferHost* m_pRoom = nullptr;
    CZWEdit m_room;
    CZWStatic m_label;
};
