// Through the shared library, as the main program binds it: only the two
// exports and the facade's table.
#include "quillet.h"

#include <gtest/gtest.h>

namespace {
const BYTE kRecord[8] = {8};
}

TEST(QuilletExports, MakeAndFreeFacades)
{
    ReleaseQuilletObject(nullptr);
    CQuillet* q = CreateQuilletObject();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->SendChat(kRecord, 8, 1, 0, 0), 1);
    EXPECT_EQ(q->SendGift(1, kRecord, 0), 0);
    ASSERT_EQ(q->CreateSession(), 0);
    EXPECT_EQ(q->EnterRoom(0x0100007F, 1, 9, 0, nullptr), 1) << "connecting started, to a port where nothing listens";
    ReleaseQuilletObject(q); // destroys the running session first
}
