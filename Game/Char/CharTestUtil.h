// Character-client tests against the test realm: a realm whose game server
// speaks every module of protocol 0, and a run that logs in, selects "Aria
// Swift", connects to the game server and then hands over to the scenario,
// with a frame that hears the chat broadcast.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Frame/Frame.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

struct CharTestWorld {
    GcTestRealm realm;
    // Coded texts of the COMM_MSG_TEXT broadcasts heard, in order.
    std::vector<std::u16string> heard;
    // Runs on the game thread after each line heard.
    std::function<void()> onHeard;

    bool Start();
    // inGame runs once the game connection is up; every later event goes to
    // onEvent, which returns true when the scenario is over.
    bool Run(const std::function<void()>& inGame, const std::function<bool(const GcTestEvent&)>& onEvent);

private:
    FrameId m_listener = 0;
    bool m_selected = false;
};
