#include "Game/Pref/PrefTestUtil.h"

#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnArchive.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"

std::vector<PrefBroadcast> PrefFixture::s_broadcasts;
std::vector<std::vector<uint8_t>> PrefFixture::s_sent[2];
unsigned PrefFixture::s_keyAnnouncements;
uint32_t PrefFixture::s_now;
uint32_t PrefFixture::s_territory;

void PrefFixture::SetUp() {
    PrefResetForTest();
    ParamResetForTest();
    ParamParseText(u"");
    s_broadcasts.clear();
    s_sent[0].clear();
    s_sent[1].clear();
    s_keyAnnouncements = 0;
    s_now = 1000;
    s_territory = 0;
    PrefHooks hooks = {};
    hooks.broadcast = [](uint32_t msg, uint32_t pref, uintptr_t value) {
        s_broadcasts.push_back({msg, pref, value});
    };
    hooks.setKeyRemapTable = [](const uint32_t*) { ++s_keyAnnouncements; };
    hooks.sendRecord = [](uint32_t location, uint32_t bytes, const void* data) {
        auto* p = static_cast<const uint8_t*>(data);
        s_sent[location].emplace_back(p, p + bytes);
    };
    hooks.getAccountTerritory = [] { return s_territory; };
    PrefSetHooks(hooks);
    PrefSetClockForTest([] { return s_now; });
}

void PrefFixture::TearDown() {
    CloseArchive();
    PrefResetForTest();
    ParamResetForTest();
}

void PrefFixture::OpenArchive() {
    if (!m_folder)
        m_folder = std::make_unique<TestTempFolder>("hm-pref");
    ASSERT_TRUE(m_folder->Made());
    DnArchiveSetFolder(TestWide(m_folder->Path() + "/").c_str());
    ASSERT_TRUE(DnArchiveOpenAll(true));
}

void PrefFixture::CloseArchive() {
    while (DnArchiveGetRefCount())
        DnArchiveRelease();
}

void PrefFixture::Load() {
    PrefLoad();
    s_broadcasts.clear();
    s_keyAnnouncements = 0;
}
