// Runs test code inside the next modal dialog of a class, once it shows:
// DoModal calls the layer's modal hook, which hands the dialog over after
// what is waiting has been handled. The code ends the dialog itself (a
// click, a close); Ran() tells whether the dialog came.
//
//     uitest::NextModal<CDialogMsgBox> next([](CDialogMsgBox& box) { ... });
//     ShowMessageBox(...);
//     EXPECT_TRUE(next.Ran());
#pragma once

#include "cdialog.h"

#include <functional>

namespace uitest {
namespace detail {

// Waits for a dialog that `matches`; `run` then gets it, once.
int AddModalAct(std::function<bool(CDialog&)> matches, std::function<void(CDialog&)> run);
void RemoveModalAct(int id);

} // namespace detail

template <class Dialog>
class NextModal {
public:
    explicit NextModal(std::function<void(Dialog&)> act)
        : m_id(detail::AddModalAct([](CDialog& dialog) { return dynamic_cast<Dialog*>(&dialog) != nullptr; },
                                   [this, act = std::move(act)](CDialog& dialog) {
                                       m_ran = true;
                                       act(dynamic_cast<Dialog&>(dialog));
                                   }))
    {
    }
    ~NextModal() { detail::RemoveModalAct(m_id); }
    NextModal(const NextModal&) = delete;
    NextModal& operator=(const NextModal&) = delete;

    bool Ran() const { return m_ran; }

private:
    bool m_ran = false;
    int m_id;
};

} // namespace uitest
