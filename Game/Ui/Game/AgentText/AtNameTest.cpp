// Name tags on the recording back-end: a tag shows its record's name centred
// on its agent's anchor and draws it; where tags go (a case table: inside
// the view, hidden off screen, stacked when they meet); a new record
// replaces the texts and the description; tags fade with distance; a
// record without a name or no record at all is logged, not a crash.
#include "Game/Ui/Game/AgentText/AtName.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/AgentView/AvAgent.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kWidth = 800, kHeight = 600;
constexpr uint32_t kTagBase = 0x3000000;

std::map<uint32_t, MathVec2>* s_anchors = nullptr;
float s_distance = 500;

bool Anchor(uint32_t agent, MathVec2* device, float* distance) {
    auto it = s_anchors->find(agent);
    if (it == s_anchors->end())
        return false;
    *device = it->second;
    *distance = s_distance;
    return true;
}

size_t Draws(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.find("DRAW") != std::string::npos;
    return n;
}

class AtNameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_anchors = &anchors;
        AtNameSetAnchor(Anchor);
        view = MakeParent({0, 0}, {kWidth, kHeight});
        Pass();
    }
    void TearDown() override {
        FrameDestroy(view);
        AtNameSetAnchor(nullptr);
        s_anchors = nullptr;
        s_distance = 500;
        CtlTest::TearDown();
    }

    AvLabelRecord Record(uint32_t agent, const std::u16string& name, const std::u16string* description = nullptr) {
        names.push_back(texts.Coded(name));
        AvLabelRecord r;
        r.agent = agent;
        r.name = names.back().c_str();
        r.layer = -4;
        r.nameColor = 0xFF00FF00u;
        if (description) {
            names.push_back(texts.Coded(*description));
            r.description = names.back().c_str();
        }
        return r;
    }
    FrameId Tag(const AvLabelRecord& r) {
        uint32_t words[AV_LABEL_RECORD_WORDS];
        std::memcpy(words, static_cast<const void*>(&r), sizeof r);
        const FrameId tag = FrameCreate(view, 0x100, kTagBase + r.agent, AtNameProc, reinterpret_cast<uintptr_t>(words),
                                        nullptr);
        texts.Pump();
        return tag;
    }
    void Place() {
        Pass();
        AtNameUpdate(view);
        Pass();
    }
    MathRect Rect(uint32_t agent) {
        MathRect r{};
        EXPECT_TRUE(AtNameGetRect(agent, &r)) << agent;
        return r;
    }

    CtlTestTexts texts;
    std::map<uint32_t, MathVec2> anchors;
    std::vector<std::u16string> names;
    FrameId view = 0;
};

TEST_F(AtNameTest, TheTagShowsItsNameCentredOnTheAgentAndDrawsIt) {
    anchors[200] = {0, 0};
    const FrameId tag = Tag(Record(200, u"Grey Wolf"));
    ASSERT_TRUE(tag);
    EXPECT_EQ(AtNameCount(), 1u);
    EXPECT_FALSE(FrameIsShown(tag));  // until it is first placed
    EXPECT_EQ(CtlTextMlGetText(FrameGetChild(tag, AT_NAME_CHILD_NAME)), u"Grey Wolf");
    EXPECT_FALSE(FrameIsShown(FrameGetChild(tag, AT_NAME_CHILD_DESCRIPTION)));
    EXPECT_EQ(FrameGetLayer(tag), -4);
    TakeDrawLines();
    Place();
    EXPECT_TRUE(FrameIsShown(tag));
    const MathRect r = Rect(200);
    EXPECT_NEAR((r.x0 + r.x1) / 2, kWidth / 2, 0.01f);
    EXPECT_NEAR((r.y0 + r.y1) / 2, kHeight / 2, 0.01f);
    EXPECT_GT(r.x1 - r.x0, 3.0f);
    EXPECT_GT(r.y1 - r.y0, 3.0f);
    // The frame stands where the rectangle is, and its name draws.
    const MathRect outer = FrameGetOuterRect(tag);
    EXPECT_NEAR(outer.x0, r.x0, 0.5f);
    TakeDrawLines();
    Pass();
    const size_t withTag = Draws(TakeDrawLines());
    FrameDestroy(tag);
    EXPECT_EQ(AtNameCount(), 0u);
    TakeDrawLines();
    Pass();
    const size_t without = Draws(TakeDrawLines());
    EXPECT_GT(withTag, without);
}

// Where the tags go, by the anchors of their agents (normalised device
// points; the view's client coordinates grow right and up).
TEST_F(AtNameTest, TagsStayInsideTheViewHideOffScreenAndStackWhenTheyMeet) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, MathVec2>> agents;  // an agent without an anchor is off screen
        uint32_t offScreen;
    };
    const Case cases[] = {
        {"one at the right edge is moved in", {{1, {1, 0}}}, 0},
        {"one at the left edge is moved in", {{1, {-1, 0}}}, 0},
        {"one off screen is hidden, the other placed", {{1, {0, 0}}}, 2},
        {"two on one point stack, the later above", {{1, {0, 0}}, {2, {0, 0}}}, 0},
        {"three a little apart stack edge to edge", {{1, {0, 0}}, {2, {0.01f, 0.01f}}, {3, {0.02f, 0.02f}}}, 0},
        {"two far apart stay where they are", {{1, {-0.5f, 0}}, {2, {0.5f, 0}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        anchors.clear();
        std::vector<FrameId> tags;
        for (const auto& [agent, at] : c.agents) {
            anchors[agent] = at;
            tags.push_back(Tag(Record(agent, u"Name " + std::u16string(1, char16_t(u'0' + agent)))));
        }
        if (c.offScreen)
            tags.push_back(Tag(Record(c.offScreen, u"Gone")));
        Place();
        MathRect lowest{0, 1e9f, 0, 1e9f};
        std::vector<MathRect> rects;
        for (const auto& [agent, at] : c.agents) {
            const MathRect r = Rect(agent);
            EXPECT_GE(r.x0, 1.0f - 0.01f);
            EXPECT_LE(r.x1, kWidth - 1 + 0.01f);
            // Nothing moves down or sideways unless the edge asks: the
            // centre is at or above the anchor.
            const MathVec2 anchor = FrameNormToClient(view, at);
            EXPECT_GE((r.y0 + r.y1) / 2 + 0.01f, anchor.y);
            for (const MathRect& o : rects)
                EXPECT_FALSE(std::min(r.x1, o.x1) > std::max(r.x0, o.x0) + 0.01f &&
                             std::min(r.y1, o.y1) > std::max(r.y0, o.y0) + 0.01f)
                    << "agent " << agent << " overlaps";
            rects.push_back(r);
            if (r.y0 < lowest.y0)
                lowest = r;
        }
        if (c.agents.size() >= 2 && c.agents[0].second.x == c.agents[1].second.x) {
            // The later of two on one point sits on the earlier's top edge.
            EXPECT_NEAR(rects[1].y0, rects[0].y1, 0.01f);
        }
        if (c.agents.size() == 2 && c.agents[0].second.x != c.agents[1].second.x) {
            EXPECT_NEAR(rects[0].y0, rects[1].y0, 0.01f);
        }
        if (c.offScreen) {
            MathRect r;
            EXPECT_FALSE(AtNameGetRect(c.offScreen, &r));
            EXPECT_FALSE(FrameIsShown(tags.back()));
        }
        for (FrameId t : tags)
            FrameDestroy(t);
    }
    // The edge cases' exact edges.
    anchors = {{1, {1, 0}}};
    const FrameId right = Tag(Record(1, u"Right"));
    Place();
    EXPECT_NEAR(Rect(1).x1, kWidth - 1, 0.01f);
    FrameDestroy(right);
    // A tag whose agent leaves the screen hides, and shows again on return.
    anchors = {{1, {0, 0}}};
    const FrameId back = Tag(Record(1, u"Back"));
    Place();
    EXPECT_TRUE(FrameIsShown(back));
    anchors.clear();
    Place();
    EXPECT_FALSE(FrameIsShown(back));
    anchors = {{1, {0, 0}}};
    Place();
    EXPECT_TRUE(FrameIsShown(back));
    FrameDestroy(back);
}

// The fade by distance: whole to 1000, 0.55 from 3000 on, by the squared
// distance between; a distance that is no number gives the floor.
TEST_F(AtNameTest, TagsFadeWithTheirAgentsDistance) {
    const struct {
        float distance, opacity;
    } cases[] = {{0, 1}, {1000, 1}, {2000, 0.83125f}, {3000, 0.55f}, {9000, 0.55f}, {NAN, 0.55f}};
    for (const auto& c : cases)
        EXPECT_NEAR(AtNameOpacity(c.distance), c.opacity, 1e-5f) << c.distance;
    anchors[5] = {0, 0};
    const FrameId tag = Tag(Record(5, u"Far"));
    s_distance = 2000;
    Place();
    EXPECT_NEAR(FrameGetOpacity(tag), 0.83125f, 1e-5f);
    s_distance = 100;
    Place();
    EXPECT_NEAR(FrameGetOpacity(tag), 1.0f, 1e-5f);
    FrameDestroy(tag);
}

TEST_F(AtNameTest, ANewRecordReplacesTheTextsAndTheDescriptionShowsOnlyWithWords) {
    anchors[7] = {0, 0};
    const FrameId tag = Tag(Record(7, u"Bram"));
    Place();
    const MathRect before = Rect(7);
    const std::u16string title = u"Warden of the Fen";
    AvLabelRecord r = Record(7, u"Bram Colder", &title);
    r.layer = -6;
    uint32_t words[AV_LABEL_RECORD_WORDS];
    std::memcpy(words, static_cast<const void*>(&r), sizeof r);
    FrameSend(tag, AT_NAME_MSG_SET, words, nullptr);
    texts.Pump();
    EXPECT_EQ(CtlTextMlGetText(FrameGetChild(tag, AT_NAME_CHILD_NAME)), u"Bram Colder");
    EXPECT_EQ(CtlTextMlGetText(FrameGetChild(tag, AT_NAME_CHILD_DESCRIPTION)), title);
    EXPECT_TRUE(FrameIsShown(FrameGetChild(tag, AT_NAME_CHILD_DESCRIPTION)));
    EXPECT_EQ(FrameGetLayer(tag), -6);
    Place();
    // The longer name is wider; the name stays centred on the anchor while
    // the description hangs below it.
    const MathRect after = Rect(7);
    EXPECT_GT(after.x1 - after.x0, before.x1 - before.x0);
    const MathRect outer = FrameGetOuterRect(tag);
    EXPECT_LT(outer.y0, after.y0 - 1);
    // A record of another agent is not this tag's.
    AvLabelRecord other = Record(8, u"Other");
    std::memcpy(words, static_cast<const void*>(&other), sizeof other);
    FrameSend(tag, AT_NAME_MSG_SET, words, nullptr);
    texts.Pump();
    EXPECT_EQ(CtlTextMlGetText(FrameGetChild(tag, AT_NAME_CHILD_NAME)), u"Bram Colder");
    // An empty description hides it again.
    r = Record(7, u"Bram");
    std::memcpy(words, static_cast<const void*>(&r), sizeof r);
    FrameSend(tag, AT_NAME_MSG_SET, words, nullptr);
    texts.Pump();
    EXPECT_FALSE(FrameIsShown(FrameGetChild(tag, AT_NAME_CHILD_DESCRIPTION)));
    FrameDestroy(tag);
}

TEST_F(AtNameTest, ATagWithoutARecordOrANameIsLoggedAndHarmless) {
    LogQueue* log = LogQueueCreate(0);
    auto logged = [&](const char* text) {
        for (const std::string& line : TestLogTake(log))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    };
    const FrameId bare = FrameCreate(view, 0x100, kTagBase + 3, AtNameProc, 0, nullptr);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(logged("a name tag without its record"));
    AvLabelRecord nameless;
    nameless.agent = 4;
    const FrameId empty = Tag(nameless);
    EXPECT_TRUE(logged("the name tag of agent 4 has no name"));
    anchors[3] = {0, 0};
    anchors[4] = {0, 0};
    Place();
    FrameSend(bare, AT_NAME_MSG_SET, nullptr, nullptr);
    FrameDestroy(bare);
    FrameDestroy(empty);
    EXPECT_EQ(AtNameCount(), 0u);
    LogQueueDestroy(log);
}

}  // namespace
