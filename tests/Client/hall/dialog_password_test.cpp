// The room password box: its close box gives up the entry.
#include "dialog_password.h"
#include "next_modal.h"

#include <gtest/gtest.h>

TEST(DialogPassword, TheCloseBoxGivesUp)
{
    CDialogPassword ask;
    uitest::NextModal<CDialogPassword> next([](CDialogPassword& shown) { shown.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(ask.DoModal(), IDCANCEL);
    EXPECT_TRUE(next.Ran());
}
