/*
 * Decides what the room password dialog does on a click and on OK, and enciphers the password for
 * sending.
 */
#include "room_password_form.h"

#include "text_scramble.h"
#include "textconv.h"

bool RoomPasswordForm::OnEditClicked()
{
    if (m_edited)
        return false;
    m_edited = true;
    return true;
}

RoomPasswordForm::Outcome RoomPasswordForm::OnOk(const CString& password, const CString& confirmation) const
{
    // Comes first so that the untouched placeholder is never sent as a password.
    if (!m_edited)
        return Outcome::CloseUnchanged;
    if (password.IsEmpty())
        return Outcome::EmptyPassword;
    if (password != confirmation)
        return Outcome::Mismatch;
    return Outcome::Send;
}

std::string RoomPasswordBytes(const CString& password) { return WideToUtf8(ScrambleText(password, 1).str()); }
