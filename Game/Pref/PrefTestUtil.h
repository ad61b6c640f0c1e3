// A preference fixture: defaults loaded, broadcasts, key announcements and
// sent records recorded, the flush clock in the test's hands, and an
// optional data archive in a folder of the test's own.
#pragma once

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Game/Pref/Pref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

struct PrefBroadcast {
    uint32_t msg;
    uint32_t pref;
    uintptr_t value;
};

class PrefFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the data archive in the fixture's folder (before Load for the
    // local profile to be read).
    void OpenArchive();
    void CloseArchive();
    void Load();

    static std::vector<PrefBroadcast> s_broadcasts;
    static std::vector<std::vector<uint8_t>> s_sent[2];
    static unsigned s_keyAnnouncements;
    static uint32_t s_now;
    static uint32_t s_territory;

    std::unique_ptr<TestTempFolder> m_folder;
};
