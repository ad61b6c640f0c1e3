// The map information popup over made-up maps: its form and children by
// the map's kind, the port list (only ports on other continents, a single
// click choosing and a double click travelling), the description of a town
// a guild can hold, and a port map whose list holds no port elsewhere.
#include "Game/Ui/Game/Map/GmMapInfo.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDistrict.h"
#include "Game/Ui/Game/Map/GmMapWorldTestUtil.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr MapId kTown = 10, kHall = 14, kPortMap = 40;

class GmMapInfoTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        m_maps.emplace();
        m_maps->Add(kTown, 0, 1000, 1000).textId2 = 1200;
        m_maps->Add(kHall, 0, 1200, 900, 4);
        m_maps->Add(kPortMap, 0, 1500, 1500).flags = GM_MAP_FLAG_ALWAYS_UNLOCKED;
        // The port table's maps: chapters 3 and 2 on other continents,
        // chapters 1 and 0 on this one.
        m_maps->Add(449, 3, 500, 500);
        m_maps->Add(194, 2, 600, 600);
        m_maps->Add(55, 0, 700, 700);
        m_maps->Add(248, 0, 800, 800);
        m_parent = MakeParent({0, 0}, {1024, 768});
    }
    void TearDown() override {
        m_maps.reset();
        GmViewTest::TearDown();
    }
    FrameId Open(MapId map) {
        GmMapInfoCreateRec rec = {map, 300, 200};
        m_popup = FrameCreate(m_parent, 0, 5, GmMapInfoProc, reinterpret_cast<uintptr_t>(&rec), nullptr);
        return m_popup;
    }
    GmMapInfoDestination Destination() {
        GmMapInfoDestination d{};
        FrameSend(m_popup, GM_MAP_INFO_MSG_DESTINATION, nullptr, &d);
        return d;
    }
    FrameId Ports() { return CtlViewGetContentFrame(FrameGetChild(m_popup, GM_MAP_INFO_CODE_PORTS)); }
    void Click(FrameId item, bool twice) {
        FrameMouseRec m{};
        m.clickFlags = twice ? uint32_t(FRAME_CLICK_DOUBLE) : 0u;
        m.buttonState = 1;
        FrameSendSys(item, FRAME_MSG_MOUSE_DOWN, &m, nullptr);
    }
    std::optional<GmMapWorldFakeMaps> m_maps;
    FrameId m_parent = 0, m_popup = 0;
};

// The form and the children by the map's kind: a guild hall has no
// district chooser; a port map lists its ports.
TEST_F(GmMapInfoTest, FormAndChildrenByTheMapsKind) {
    struct Case {
        MapId map;
        const char16_t* form;
        bool district, ports;
    } cases[] = {
        {kTown, u"GmMapInfo", true, false},
        {kHall, u"GmMapInfo-GuildHall", false, false},
        {kPortMap, u"GmMapInfo-UsingPortList", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::u16string(GmMapInfoFormName(c.map)), std::u16string(c.form)) << c.map;
        ASSERT_TRUE(Open(c.map)) << c.map;
        EXPECT_EQ(FrameGetChild(m_popup, GM_MAP_INFO_CODE_DISTRICT) != 0, c.district) << c.map;
        EXPECT_EQ(FrameGetChild(m_popup, GM_MAP_INFO_CODE_PORTS) != 0, c.ports) << c.map;
        EXPECT_EQ(FrameGetChild(m_popup, GM_MAP_INFO_CODE_PORTS_TITLE) != 0, c.ports) << c.map;
        EXPECT_TRUE(FrameGetChild(m_popup, GM_MAP_INFO_CODE_TRAVEL)) << c.map;
        EXPECT_TRUE(FrameGetChild(m_popup, GM_MAP_INFO_CODE_CANCEL)) << c.map;
        const GmMapInfoDestination d = Destination();
        EXPECT_EQ(d.district, 0) << c.map;
        EXPECT_EQ(d.map, c.ports ? 449u : c.map) << c.map;
        FrameDestroy(m_popup);
    }
}

// Only the ports on other continents are listed; a single click chooses a
// port (its district starts at 0 again), a double click travels.
TEST_F(GmMapInfoTest, PortsOnOtherContinentsOnlyAClickChoosesADoubleClickTravels) {
    ASSERT_TRUE(Open(kPortMap));
    const FrameId list = Ports();
    ASSERT_TRUE(list);
    EXPECT_TRUE(CtlFrameListGetItemFrameId(list, 449));
    EXPECT_TRUE(CtlFrameListGetItemFrameId(list, 194));
    EXPECT_FALSE(CtlFrameListGetItemFrameId(list, 55)) << "on the map's own continent";
    EXPECT_FALSE(CtlFrameListGetItemFrameId(list, 248)) << "on the map's own continent";
    uint32_t selected = 0;
    EXPECT_TRUE(CtlFrameListGetSelection(list, &selected));
    EXPECT_EQ(selected, 449u);
    // The chooser set another district for the first port.
    const UiDistrict chosen = {449, 2, 3, 4};
    FrameNotifyRec rec = {FrameGetChild(m_popup, GM_MAP_INFO_CODE_DISTRICT), GM_MAP_INFO_CODE_DISTRICT,
                          UI_CTL_DISTRICT_NOTIFY_CHOSEN, reinterpret_cast<uintptr_t>(&chosen), nullptr, 0};
    FrameSendSys(m_popup, FRAME_MSG_NOTIFY, &rec, nullptr);
    EXPECT_EQ(Destination().district, 4);
    EXPECT_EQ(Destination().territory, 2u);
    TakeNotices();
    Click(CtlFrameListGetItemFrameId(list, 194), false);
    EXPECT_EQ(Destination().map, 194u);
    EXPECT_EQ(Destination().district, 0) << "a new destination starts at district 0";
    EXPECT_EQ(UiCtlDistrictGetState(FrameGetChild(m_popup, GM_MAP_INFO_CODE_DISTRICT)).current.mission, 194u)
        << "the chooser offers the new destination's districts";
    EXPECT_TRUE(TakeNotices().empty()) << "a single click does not travel";
    Click(CtlFrameListGetItemFrameId(list, 449), true);
    EXPECT_EQ(Destination().map, 449u);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"7:0"}) << "a double click travels";
}

// Content and the server's unlocks decide the port list: when it holds no
// port on another continent, or nothing at all, the popup keeps its own map
// as the destination and stays usable.
TEST_F(GmMapInfoTest, APortMapWithoutPortsElsewhereKeepsItsOwnMap) {
    struct Case {
        const char* what;
        uint32_t allowed;
        bool removeOthers;
    } cases[] = {
        {"only ports on this continent", ~0u, true},
        {"an empty port list", 0, false},
    };
    for (const Case& c : cases) {
        m_maps->allowedChapters = c.allowed;
        if (c.removeOthers) {
            m_maps->Remove(449);
            m_maps->Remove(194);
        }
        TakeLog("");
        ASSERT_TRUE(Open(kPortMap)) << c.what;
        EXPECT_TRUE(CtlFrameListIsEmpty(Ports())) << c.what;
        EXPECT_EQ(Destination().map, kPortMap) << c.what;
        EXPECT_EQ(Destination().district, 0) << c.what;
        EXPECT_EQ(TakeLog("has no port on another continent").size(), 1u) << c.what;
        TakeNotices();
        FrameNotifyRec rec = {FrameGetChild(m_popup, GM_MAP_INFO_CODE_TRAVEL), GM_MAP_INFO_CODE_TRAVEL, 7, 0,
                              nullptr, 0};
        FrameSendSys(m_popup, FRAME_MSG_NOTIFY, &rec, nullptr);
        EXPECT_EQ(TakeNotices(), std::vector<std::string>{"7:0"}) << c.what;
        FrameDestroy(m_popup);
    }
}

// A town a guild can hold (word 10) but nobody holds starts its description
// with text 693 and hides the cape; any other map shows its description.
TEST_F(GmMapInfoTest, AnUnheldTownSaysSoAndHidesTheCape) {
    struct Case {
        uint32_t field10;
        std::u16string expected;
    } cases[] = {
        {0, [] {
             TextBuffer b;
             return std::u16string(TextEncodeIdTo(&b, 1200));
         }()},
        {3, [] {
             TextBuffer b;
             TextEncodeIdTo(&b, 693);
             TextAppendIdTo(&b, 7);
             return std::u16string(TextAppendIdTo(&b, 1200));
         }()},
    };
    for (const Case& c : cases) {
        ConstMissionData& town = m_maps->Add(kTown, 0, 1000, 1000);
        town.textId2 = 1200;
        town.field10 = c.field10;
        ASSERT_TRUE(Open(kTown));
        const FrameId text = CtlViewGetContentFrame(FrameGetChild(m_popup, GM_MAP_INFO_CODE_DESCRIPTION));
        EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(text).c_str()), c.expected) << c.field10;
        EXPECT_FALSE(FrameIsShown(FrameGetChild(m_popup, GM_MAP_INFO_CODE_TABARD))) << c.field10;
        FrameDestroy(m_popup);
    }
}

// Cancel closes the popup; the destination asked for without a record is
// refused with a log line.
TEST_F(GmMapInfoTest, CancelClosesAndAQueryWithoutARecordIsRefused) {
    ASSERT_TRUE(Open(kTown));
    TakeLog("");
    EXPECT_EQ(FrameSend(m_popup, GM_MAP_INFO_MSG_DESTINATION, nullptr, nullptr), 0);
    EXPECT_EQ(TakeLog("without a record").size(), 1u);
    FrameNotifyRec rec = {FrameGetChild(m_popup, GM_MAP_INFO_CODE_CANCEL), GM_MAP_INFO_CODE_CANCEL, 7, 0, nullptr,
                          0};
    FrameSendSys(m_popup, FRAME_MSG_NOTIFY, &rec, nullptr);
    EXPECT_FALSE(FrameIsValid(m_popup));
    // A popup for a map that does not exist, or without a record, opens empty.
    EXPECT_TRUE(Open(700));
    FrameDestroy(m_popup);
    m_popup = FrameCreate(m_parent, 0, 5, GmMapInfoProc, 0, nullptr);
    EXPECT_TRUE(m_popup);
}

}  // namespace
