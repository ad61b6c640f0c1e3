// Test fixture of the update step over the real file client: a registry in
// the test folder holding the test realm's publisher key, the test realm's
// file server on a loopback address offering a manifest file and the
// dependency table that names it, and the old program "Hm" in the test
// folder. StartServer points the file client at the server.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Game/Download/DnUpdate.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Tools/TestRealm/TestFileSrv.h"

constexpr uint32_t DN_TEST_DEPEND_FILE_ID = 0x200001;
constexpr uint32_t DN_TEST_MANIFEST_FILE_ID = 0x200100;
// The program the test folder starts with.
constexpr char DN_TEST_OLD_PROGRAM[] = "#!/bin/sh\nexit 3\n";

class DnUpdateServerTest : public testing::Test {
protected:
    // The folder's prefix, the maker's base name the file servers' names
    // end in, and the loopback address (host order) they resolve to.
    DnUpdateServerTest(const char folderPrefix[], const char baseName[], uint32_t loopback);

    void SetUp() override;
    void TearDown() override;

    // Serves with offeredProgramFileId as the program on offer and sets up
    // the file client for the update step; reachable false: no file server
    // name resolves.
    void StartServer(uint32_t offeredProgramFileId, bool reachable = true);
    // The update step's setup for the test folder's program, without
    // arguments.
    DnUpdateSetup UpdateSetup() const;
    std::string Target() const { return m_folder.Path("Hm"); }

    TestTempFolder m_folder;
    TestFileSrv m_server;
    FcClientHarness m_harness;
    FcBytes m_manifestFile;

private:
    std::string m_baseName;
    uint32_t m_loopback;
    std::string m_oldBase;
    bool m_started = false;
};
