// The game view's fake world (see GmViewTestUtil.h).
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <mutex>

// Runs the view against one shared fake world. The service table that SetUp hands over is made of
// lambdas that capture nothing and work on this static object, so a test steers the view by
// assigning a field and reads back counted ticks, flushes and sounds. Log lines take another path,
// through a sink into a mutex-guarded list that TakeLog searches. TearDown undoes the setup in
// reverse order.
GmFakeWorld GmViewTest::s_world;

namespace {

std::mutex s_logMutex;
std::vector<std::string> s_log;

void Sink(unsigned, const char16_t text[]) {
    std::string line;
    // Each UTF-16 unit from 0x80 up becomes one '?', so tests can search the log as plain ASCII.
    for (const char16_t* p = text; *p; ++p)
        line += *p < 0x80 ? char(*p) : '?';
    std::lock_guard<std::mutex> lock(s_logMutex);
    s_log.push_back(line);
}

}  // namespace

void GmViewTest::SetUp() {
    CtlTest::SetUp();
    // The world is static and would otherwise carry one test's values into the next.
    s_world = GmFakeWorld{};
    {
        std::lock_guard<std::mutex> lock(s_logMutex);
        s_log.clear();
    }
    LogAddSink(Sink);
    GmViewServices s{};
    s.isObserving = [] { return s_world.observing; };
    s.isMobilePlatform = [] { return s_world.mobilePlatform; };
    s.featureEnabled = [](uint32_t index) {
        return (index == 3 && s_world.mobileHud) || (index == 1 && s_world.gamepadFeature);
    };
    s.gamepadActive = [] { return s_world.gamepadActive; };
    s.inOutpost = [] { return s_world.outpost; };
    s.inGameMap = [] { return !s_world.outpost; };
    s.gameMapOfOtherType = [] { return s_world.gameMapOfOtherType; };
    s.getDistrict = [](uint32_t out[4]) {
        // The district words are filled in even when the answer is that there is none.
        for (int i = 0; i < 4; ++i)
            out[i] = s_world.district[i];
        return s_world.hasDistrict;
    };
    s.walkTick = [](float) { ++s_world.walkTicks; };
    s.netFlush = [](uint32_t ms) { s_world.flushes.push_back(ms); };
    s.flushIntervalMs = [] { return s_world.flushInterval; };
    s.cameraUpdate = [](float, MathVec3* eye, MathVec3* target, float* fov) {
        *eye = s_world.eye;
        *target = s_world.target;
        *fov = s_world.fov;
    };
    s.playLeaveSound = [] { ++s_world.leaveSounds; };
    GmViewSetServices(&s);
}

void GmViewTest::TearDown() {
    // The view goes first, while the services and the sink are still in place for whatever it
    // calls or logs on its way out. A test may have destroyed it already.
    if (m_view && FrameIsValid(m_view))
        FrameDestroy(m_view);
    m_view = 0;
    GmViewSetServices(nullptr);
    LogRemoveSink(Sink);
    CtlTest::TearDown();
}

FrameId GmViewTest::MakeView(uintptr_t connectFlags) {
    const FrameId parent = MakeParent({0, 0}, {1280, 720});
    m_view = FrameCreate(parent, FRAME_STYLE_FILL_PARENT, 6, GmViewProc, connectFlags, u"GameView");
    Pass();
    return m_view;
}

std::vector<std::string> GmViewTest::TakeLog(const std::string& text) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    std::vector<std::string> found;
    for (const std::string& line : s_log)
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    // Everything is dropped, not just the matches, so a second call with another text finds no
    // earlier lines.
    s_log.clear();
    return found;
}
