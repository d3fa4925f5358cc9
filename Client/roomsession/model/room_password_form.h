// The rules of the dialog that sets a room's password. The password leaves
// only enciphered: it is never logged or kept in the clear.
#pragma once

#include "cstring.h"

#include <string>

class RoomPasswordForm {
public:
    // A room known to have a password shows a placeholder in both edits.
    explicit RoomPasswordForm(bool roomHasPassword) : m_hasPassword(roomHasPassword) {}
    CString InitialText() const { return m_hasPassword ? u"******" : u""; }

    // The first click into either edit: true, and both edits are emptied.
    bool OnEditClicked();
    bool edited() const { return m_edited; }

    enum class Outcome { CloseUnchanged, EmptyPassword, Mismatch, Send };
    Outcome OnOk(const CString& password, const CString& confirmation) const;

private:
    bool m_hasPassword;
    bool m_edited = false;
};

constexpr const char16_t* kEmptyPasswordText = u"您输入的密码不能为空！";
constexpr const char16_t* kPasswordMismatchText = u"您的确认密码与设置密码不一致！";

// What the room server is sent: the enciphered text in UTF-8.
std::string RoomPasswordBytes(const CString& password);
