/*
 * Checks the order, lookup and activation rules of frames by building small trees under the
 * fixture's root and comparing whole id lists with the expected ones. The order checks walk a
 * parent step by step through FrameGetRelative, so they exercise the first, next, last and
 * previous queries as well. The popup tests use a fixture whose handlers store the value of each
 * activate message: the shared log gives the order of the messages, the stored values what they
 * said. A test clears that log just before the action it judges.
 */
#include <algorithm>

#include "Base/Rtl/Str.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameTestUtil.h"

namespace {

using Ids = std::vector<FrameId>;

Ids Children(FrameId parent, uint32_t first, uint32_t next) {
    Ids ids;
    // The first query takes no reference and each later one takes the frame just found; an id of 0
    // ends the walk.
    for (FrameId at = FrameGetRelative(parent, first, 0); at; at = FrameGetRelative(parent, next, at))
        ids.push_back(at);
    return ids;
}
Ids ChildOrder(FrameId parent) {
    return Children(parent, FRAME_REL_FIRST_CHILD, FRAME_REL_NEXT_CHILD);
}
Ids DepthOrder(FrameId parent) {
    return Children(parent, FRAME_REL_FIRST_BY_DEPTH, FRAME_REL_NEXT_BY_DEPTH);
}

TEST_F(FrameTest, SameChildCodeFindsTheFirstUntilItGoes) {
    const FrameId a = FrameCreate(0, 0, 5, nullptr, 0, nullptr);
    const FrameId b = FrameCreate(0, 0, 5, nullptr, 0, nullptr);
    // Both frames are filed under code 5. The lookup gives the earlier one, and the later one is
    // still there once that is destroyed.
    EXPECT_EQ(FrameGetChild(m_root, 5), a);
    FrameDestroy(a);
    EXPECT_EQ(FrameGetChild(0, 5), b);
}

// Thousands of children filed by code (a frame per agent in a crowded map)
// grow the code table well past its usual size; every lookup must still find
// the right frame, also for codes shared by two frames, through destroys and
// a move to another parent.
TEST_F(FrameTest, ThousandsOfChildCodesStayFindableWhileTheTableGrows) {
    // The code table doubles as its count passes 2048, 4096, 8192 and 16384, so this many frames
    // take it from 1024 slots to 16384.
    const uint32_t count = 20000;
    const FrameId parent = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    const FrameId other = FrameCreate(0, 0, 2, nullptr, 0, nullptr);
    Ids ids;
    for (uint32_t i = 0; i < count; ++i)
        ids.push_back(FrameCreate(parent, 0, 0x3000000 + i, nullptr, 0, nullptr));
    // Shares its code with ids[7], which has an odd index and so outlives the destroys below.
    // Until that frame is moved away, the lookup has to prefer it as the earlier one.
    const FrameId second = FrameCreate(parent, 0, 0x3000000 + 7, nullptr, 0, nullptr);
    for (uint32_t i = 0; i < count; i += 2)
        FrameDestroy(ids[i]);
    for (uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(FrameGetChild(parent, 0x3000000 + i), i % 2 ? ids[i] : 0u) << i;
    FrameSetParent(ids[7], other, 0x3000000 + 7);
    EXPECT_EQ(FrameGetChild(parent, 0x3000000 + 7), second);
    EXPECT_EQ(FrameGetChild(other, 0x3000000 + 7), ids[7]);
    EXPECT_EQ(FrameGetChild(0, 1), parent);
    // The moved frame now belongs to the other parent, so destroying its former parent must not
    // take it along.
    FrameDestroy(parent);
    EXPECT_EQ(FrameGetChild(other, 0x3000000 + 7), ids[7]);
}

TEST_F(FrameTest, NamesMatchWithoutCaseAndTheFirstKeepsIt) {
    const FrameId a = FrameCreate(0, 0, 1, nullptr, 0, u"OkButton");
    // The name differs only in case, so it hashes the same and is not filed.
    FrameCreate(0, 0, 2, nullptr, 0, u"okbutton");
    Frame* found = FrameRelFindChildByName(FrameLookup(m_root), StrHashI(u"OKBUTTON"));
    ASSERT_TRUE(found);
    EXPECT_EQ(FrameGetId(found), a);
}

TEST_F(FrameTest, RelativesInChildAndDepthOrder) {
    const FrameId a = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    const FrameId b = FrameCreate(0, 0, 2, nullptr, 0, nullptr);
    const FrameId c = FrameCreate(0, 0, 3, nullptr, 0, nullptr);
    // Layer 2 puts a behind b and c by depth, while the child order takes no notice of layers.
    FrameSetLayer(a, 2);
    EXPECT_EQ(ChildOrder(m_root), (Ids{a, b, c}));
    EXPECT_EQ(DepthOrder(m_root), (Ids{b, c, a}));
    EXPECT_EQ(Children(m_root, FRAME_REL_LAST_BY_DEPTH, FRAME_REL_PREV_BY_DEPTH), (Ids{a, c, b}));
    EXPECT_EQ(Children(m_root, FRAME_REL_LAST_CHILD, FRAME_REL_PREV_CHILD), (Ids{c, b, a}));
    EXPECT_EQ(FrameGetRelative(m_root, FRAME_REL_NEXT_CHILD, c), 0u);

    // Layer 0 -> 1 -> 0 re-enters above the other layer-0 siblings.
    FrameSetLayer(a, 0);
    EXPECT_EQ(DepthOrder(m_root), (Ids{b, c, a}));
    FrameSetLayer(b, 1);
    FrameSetLayer(b, 0);
    EXPECT_EQ(DepthOrder(m_root), (Ids{c, a, b}));
}

// Children created and moved between layers at random keep the depth order
// of a plain model: by layer, and within a layer in the order they entered it.
TEST_F(FrameTest, DepthOrderFollowsLayersAndEntryOrder) {
    struct Entry {
        FrameId frame;
        int32_t layer;
        // Time of the last change of layer, which breaks ties between frames of the same layer.
        unsigned entered;
    };
    std::vector<Entry> model;
    unsigned clock = 0;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // The fixed seed makes each run take the same steps. The result comes from the upper bits,
        // as the low bits of such a generator repeat after short cycles.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        if (model.empty() || next(3) == 0) {
            const FrameId frame = FrameCreate(0, 0, uint32_t(step + 1), nullptr, 0, nullptr);
            // Layers run from -2 to 2, so frames move below the layer of a new frame as well as
            // above it.
            const int32_t layer = int32_t(next(5)) - 2;
            FrameSetLayer(frame, layer);
            model.push_back({frame, layer, clock++});
        } else {
            Entry& entry = model[next(uint32_t(model.size()))];
            const int32_t layer = int32_t(next(5)) - 2;
            // Setting the layer a frame already has must not move it, so its entry time stays as
            // it was.
            if (layer != entry.layer) {
                entry.layer = layer;
                entry.entered = clock;
            }
            ++clock;
            FrameSetLayer(entry.frame, layer);
        }
    }
    std::stable_sort(model.begin(), model.end(), [](const Entry& a, const Entry& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.entered < b.entered;
    });
    Ids expected;
    for (const Entry& entry : model)
        expected.push_back(entry.frame);
    EXPECT_EQ(DepthOrder(m_root), expected);
}

TEST_F(FrameTest, SetSibling) {
    const FrameId a = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    const FrameId b = FrameCreate(0, 0, 2, nullptr, 0, nullptr);
    const FrameId c = FrameCreate(0, 0, 3, nullptr, 0, nullptr);
    struct Case {
        FrameId frame;
        uint32_t mode;
        FrameId sibling;
        Ids expected;
    };
    // The cases build on each other: each starts from the order the one before left. The two with
    // sibling 0 send c to the front and back to the end; the last has an unknown mode and must
    // change nothing.
    const Case kCases[] = {
        {c, FRAME_SIBLING_AFTER, 0, {c, a, b}},
        {c, FRAME_SIBLING_BEFORE, 0, {a, b, c}},
        {a, FRAME_SIBLING_AFTER, b, {b, a, c}},
        {c, FRAME_SIBLING_BEFORE, b, {c, b, a}},
        {a, 7, b, {c, b, a}},
    };
    for (const Case& k : kCases) {
        FrameSetSibling(k.frame, k.mode, k.sibling);
        EXPECT_EQ(ChildOrder(m_root), k.expected);
    }
    EXPECT_EQ(DepthOrder(m_root), (Ids{a, b, c}));  // untouched
}

TEST_F(FrameTest, QueriesSkipIterationMarkers) {
    const FrameId a = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    const FrameId b = FrameCreate(0, 0, 2, nullptr, 0, nullptr);
    Frame* root = FrameLookup(m_root);
    FrameRel marker;
    root->rel.childList.LinkHead(&marker);
    EXPECT_EQ(FrameGetRelative(m_root, FRAME_REL_FIRST_CHILD, 0), a);
    Ids walked;
    // The first step turns marker, a, b into a, marker, b. Once a is gone the marker stands before
    // b, and the next step finds b.
    while (Frame* at = FrameRelMoveMarker(root, FRAME_REL_NEXT_CHILD, &marker)) {
        walked.push_back(FrameGetId(at));
        if (walked.size() == 1)
            FrameDestroy(a);  // the walk goes on from its marker
    }
    EXPECT_EQ(walked, (Ids{a, b}));
    // The marker is a local, so it leaves the root's list before it goes out of scope.
    marker.childLink.Unlink();
}

TEST_F(FrameTest, DescendantWalksParents) {
    const FrameId a = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    const FrameId b = FrameCreate(a, 0, 1, nullptr, 0, nullptr);
    EXPECT_TRUE(FrameIsDescendant(a, b));
    EXPECT_TRUE(FrameIsDescendant(b, b));
    EXPECT_FALSE(FrameIsDescendant(b, a));
    EXPECT_FALSE(FrameIsDescendant(a, 0));
}

class FramePopupTest : public FrameTest {
protected:
    FrameId Popup(uint32_t code, unsigned slot) {
        return FrameCreate(0, FRAME_STYLE_POPUP, code, FrameTestProc(slot), 0, nullptr);
    }
    Ids Popups() {
        FrameId ids[16];
        // The count returned is not cut to the capacity, so a test may have at most 16 popups
        // here.
        const unsigned count = FrameGetPopups(ids, 16);
        return Ids(ids, ids + count);
    }
    std::vector<std::string> Activations() {
        std::vector<std::string> text;
        for (const FrameLogEntry& entry : FrameTestLog()) {
            // Shows the latest value of the frame, not the one sent with this entry, so a frame
            // should get at most one activate message between two clears of the log.
            if (entry.msgId == FRAME_MSG_ACTIVATE)
                text.push_back(entry.tag + "=" + std::to_string(m_lastValue[entry.frameId]));
        }
        return text;
    }
    void SetUp() override {
        FrameTest::SetUp();
        for (unsigned slot = 0; slot < 4; ++slot) {
            FrameTestHandlerOf(slot) = [this](const FrameMsgHdr& hdr, void* data, void*) {
                if (hdr.msgId == FRAME_MSG_ACTIVATE)
                    m_lastValue[hdr.frameId] = reinterpret_cast<uintptr_t>(data);
                return 0;
            };
        }
    }
    // Indexed by frame id, so ids must stay below 64.
    uintptr_t m_lastValue[64] = {};
};

TEST_F(FramePopupTest, NewPopupGoesOnTopWithoutTellingThePreviousOne) {
    const FrameId a = Popup(1, 0);
    const FrameId b = Popup(2, 1);
    EXPECT_EQ(Popups(), (Ids{a, b}));
    // The new popup's classes are not created yet when it is activated.
    EXPECT_TRUE(Activations().empty());
    FrameTestLog().clear();
    FrameActivatePopup(a);
    EXPECT_EQ(Activations(), (std::vector<std::string>{"p1=0", "p0=1"}));
    EXPECT_EQ(Popups(), (Ids{b, a}));
    EXPECT_TRUE(FrameRelIsPopupActive(FrameLookup(a)));
}

TEST_F(FramePopupTest, TooltipStaysOnTopAndTakesTheTopWhenBelow) {
    const FrameId a = Popup(1, 0);
    const FrameId tip = Popup(FRAME_CODE_TOOLTIP, 2);
    const FrameId b = Popup(2, 1);
    // The new popup is linked last and then moved to just above a, the topmost ordinary popup,
    // which leaves the tip on top.
    EXPECT_EQ(Popups(), (Ids{a, b, tip}));
    FrameTestLog().clear();
    FrameActivatePopup(a);
    EXPECT_EQ(Popups(), (Ids{b, a, tip}));
    // The tip gets the 0 because it was the tail, although it stays on top.
    EXPECT_EQ(Activations(), (std::vector<std::string>{"p2=0", "p0=1"}));

    // Destroying the top (the tip) activates the one below it.
    FrameTestLog().clear();
    FrameDestroy(tip);
    EXPECT_EQ(Popups(), (Ids{b, a}));
    EXPECT_EQ(Activations(), (std::vector<std::string>{"p2=0", "p0=1"}));

    // A popup created under a shown tip lands just below it.
    const FrameId tip2 = Popup(FRAME_CODE_TOOLTIP, 2);
    EXPECT_EQ(Popups(), (Ids{b, a, tip2}));
    const FrameId c = FrameCreate(0, FRAME_STYLE_POPUP, 9, FrameTestProc(3), 0, nullptr);
    EXPECT_EQ(Popups(), (Ids{b, a, c, tip2}));
}

TEST_F(FramePopupTest, DestroyingTheTopActivatesTheNextOrdinaryPopup) {
    const FrameId a = Popup(1, 0);
    const FrameId b = Popup(2, 1);
    FrameTestLog().clear();
    FrameDestroy(b);
    EXPECT_EQ(Popups(), (Ids{a}));
    // The leaving popup still gets its 0 before the one below it takes over.
    EXPECT_EQ(Activations(), (std::vector<std::string>{"p1=0", "p0=1"}));
    FrameTestLog().clear();
    const FrameId c = Popup(3, 2);
    FrameDestroy(a);  // not the top: no messages
    EXPECT_TRUE(Activations().empty());
    EXPECT_EQ(Popups(), (Ids{c}));
}

TEST_F(FrameTest, OverlaysInCreationOrder) {
    const FrameId a = FrameCreate(0, FRAME_STYLE_OVERLAY, 1, nullptr, 0, nullptr);
    const FrameId b = FrameCreate(0, FRAME_STYLE_OVERLAY, 2, nullptr, 0, nullptr);
    FrameId ids[4];
    ASSERT_EQ(FrameGetOverlays(ids, 4), 2u);
    EXPECT_EQ(ids[0], a);
    EXPECT_EQ(ids[1], b);
    FrameDestroy(a);
    ASSERT_EQ(FrameGetOverlays(ids, 4), 1u);
    EXPECT_EQ(ids[0], b);
}

using FrameRelationDeathTest = FrameTest;

TEST_F(FrameRelationDeathTest, MisuseAsserts) {
    const FrameId a = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    const FrameId b = FrameCreate(a, 0, 1, nullptr, 0, nullptr);
    // EXPECT_DEATH runs the statement in a child process, so the tree stays intact from one check
    // to the next. The texts are regular expressions, hence the escaped brackets.
    EXPECT_DEATH(FrameGetRelative(m_root, 9, 0), "No valid case for switch variable 'relation'");
    EXPECT_DEATH(FrameGetRelative(m_root, FRAME_REL_NEXT_CHILD, 0), "node");
    EXPECT_DEATH(FrameSetSibling(b, FRAME_SIBLING_AFTER, a), "sibling->relation.GetParent\\(\\) == parent");
    EXPECT_DEATH(FrameSetSibling(m_root, FRAME_SIBLING_AFTER, 0), "parent");
}

}  // namespace
