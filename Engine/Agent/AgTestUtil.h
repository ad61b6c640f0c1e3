// A fixture for the agent tests: its own property context (so every test
// starts with an empty agent context), definitions 1 to 8 registered with a
// factory that records every notification, a 20000-unit square map, the
// stall and resume messages caught, the log read back, and helpers that
// build and dispatch the server's decoded messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Agent/AgMsg.h"
#include "Engine/Agent/Agent.h"

struct AgTestAgent {
    AgentId id = 0;
    float x = 0, y = 0;
    uint32_t plane = 0;
    uint32_t agentDef = 1;
    uint32_t flags = AGENT_FLAG_COLLIDE;
    float maxSpeed = 200;
    float moveSpeed = 1;
    float boundingRadius = 20;
    uint32_t teamToken = 0;
    float teamRadius = 0;
    float direction[2] = {1, 0};
};

class AgentTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Message 0x20 for a still agent.
    static AgentMsgAdd AddMsg(const AgTestAgent& a);
    void Add(const AgTestAgent& a);
    void Send(std::initializer_list<uint32_t> words);
    static uint32_t F(float f);
    // 0x2b then 0x29, as the server orders a move.
    void Move(AgentId id, float x, float y, float moveSpeed = 1.0f, uint32_t facing = 1);
    void Advance(uint32_t ms) { Send({MSG_AGENT_TIME_ADVANCE, ms}); }
    AgentVec2 Pos(AgentId id);
    AgentVec2 SyncPos(AgentId id);
    std::vector<std::string> TakeLog();
    // Notifications delivered so far, of one code (all with code -1).
    std::vector<AgentNotifyArgs> Notes(int code = -1) const;
    void ClearNotes();

    static std::vector<AgentNotifyArgs>* s_notes;
    static std::vector<uint32_t>* s_sent;
    // While set, the tracker's messages find no connection that can carry
    // them (a connection still agreeing its keys).
    static bool s_sendsHeld;
    static void Notify(const AgentNotifyArgs& args);
    static void Factory(AgentId agent, uint32_t classValue, uint32_t arg, AgentFactoryOut* out);

    PropContext* m_context = nullptr;
    PropContext* m_previous = nullptr;
    LogQueue* m_log = nullptr;
    std::vector<AgentNotifyArgs> m_notes;
    std::vector<uint32_t> m_sent;
};
