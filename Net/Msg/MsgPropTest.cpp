// The message property: one per property context, and the connections that
// leave it when closed with their player id.
#include "Net/Msg/MsgProp.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Prop.h"
#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"

namespace {

// A protocol of one empty message, for connections that never talk.
constexpr uint32_t PROP_TEST_PROTOCOL = 0x51;
const uint32_t s_emptyDef[] = {0};

int Ignore(const void*, void*) {
    return 1;
}

MsgConn* OpenConn() {
    unsigned bytes;
    const void* params = MsgChannelGetKeyParams(&bytes);
    const uint8_t seed[20] = {1};
    return MsgConnOpen(nullptr, PROP_TEST_PROTOCOL, nullptr, bytes, params, sizeof(seed), seed);
}

// Runs the test inside a property context of its own.
class MsgPropTest : public testing::Test {
protected:
    void SetUp() override {
        const MsgSendDef send[] = {{s_emptyDef, 1}};
        const MsgRecvDef recv[] = {{s_emptyDef, 1, Ignore}};
        MsgChannelRegister(PROP_TEST_PROTOCOL, nullptr, send, 1, recv, 1);
        m_previous = PropContextGet();
        m_context = PropContextCreate(PROP_CREATE_INTERACTIVE);
        PropContextSet(m_context);
    }
    void TearDown() override {
        PropContextSet(m_previous);
        PropContextDestroy(m_context);
        MsgChannelUnregister(PROP_TEST_PROTOCOL, nullptr);
    }

    PropContext* m_previous = nullptr;
    PropContext* m_context = nullptr;
};

TEST_F(MsgPropTest, ConnectionLeavesThePropertyWhenClosedWithItsPlayerId) {
    MsgProp* prop = MsgPropGet();
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->msgConns.Count(), 0u);

    MsgConn* first = OpenConn();
    MsgConn* second = OpenConn();
    ASSERT_TRUE(first && second);
    MsgPropAddConn(first, 70);  // past the first growth chunk
    MsgPropAddConn(second, 3);
    ASSERT_EQ(prop->msgConns.Count(), 71u);
    for (unsigned id = 0; id < 71; ++id)
        EXPECT_EQ(MsgPropGetConn(id), id == 70 ? first : id == 3 ? second : nullptr) << id;
    EXPECT_EQ(MsgPropGetConn(71), nullptr);

    MsgConnClose(first, 70);
    EXPECT_EQ(MsgPropGetConn(70), nullptr);
    EXPECT_EQ(MsgPropGetConn(3), second);
    MsgConnClose(second, 3);
    EXPECT_EQ(MsgPropGetConn(3), nullptr);
}

TEST_F(MsgPropTest, PlayerIdZeroLeavesThePropertyAlone) {
    MsgConn* held = OpenConn();
    MsgConn* other = OpenConn();
    MsgPropAddConn(held, 0);
    // Entry 0 holds another connection: a close that touched it would fail.
    MsgConnClose(other, 0);
    EXPECT_EQ(MsgPropGetConn(0), held);
    MsgConnClose(held, 0);
    EXPECT_EQ(MsgPropGetConn(0), held);
}

TEST_F(MsgPropTest, EachContextHasItsOwnProperty) {
    MsgProp* mine = MsgPropGet();
    PropContext* other = PropContextCreate(PROP_CREATE_INTERACTIVE);
    PropContextSet(other);
    EXPECT_NE(MsgPropGet(), mine);
    EXPECT_TRUE(MsgPropGet());
    PropContextSet(m_context);
    PropContextDestroy(other);
    // The context that runs no constructors has no property; closing with
    // player id 0 still works there.
    PropContextSet(PropDefaultContext());
    EXPECT_EQ(MsgPropGet(), nullptr);
    MsgConnClose(OpenConn(), 0);
    PropContextSet(m_context);
}

using MsgPropDeathTest = MsgPropTest;

TEST_F(MsgPropDeathTest, ClosingWithAnotherConnectionsIdIsFatal) {
    MsgConn* held = OpenConn();
    MsgConn* other = OpenConn();
    MsgPropAddConn(held, 5);
    EXPECT_EXIT(MsgConnClose(other, 5), testing::ExitedWithCode(1),
                "prop->msgConns\\[playerId\\] == msgConn");
    EXPECT_EXIT(MsgConnClose(other, 6), testing::ExitedWithCode(1), "playerId < prop->msgConns.Count\\(\\)");
    MsgConnClose(other, 0);
    MsgConnClose(held, 5);
}

}  // namespace
