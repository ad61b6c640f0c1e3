// A fake shell for the login screens' tests: it records every request as a
// line ("login tester@x.net secret", "store ...", "delete", "cancel 1",
// "disconnect", "eula 25", "done", "file 381417"), keeps the preferences in memory, and the
// test posts the results the real shell would.
#pragma once

#include "Game/Ui/Account/ActShell.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ActFakeShell {
    std::vector<std::string> requests;
    std::map<uint32_t, uint32_t> flags;
    std::map<uint32_t, std::u16string> strings;
    std::map<uint32_t, uint32_t> values;
    bool canStore = true;
    bool autoLogin = false;
    int32_t accountTerritory = -1;
    int32_t serverTerritory = -1;
    int32_t serverTerritoryStatus = 0;  // -1: not reported yet; else 0 or an error
    int32_t installTerritory = -1;
    int64_t now = 1683720000;      // 2023-05-10 12:00 UTC: no yearly window open
    std::u16string motd;           // the file's text after its mark; empty: no file
    std::u16string accountName = u"tester@hm.test";
    std::map<uint32_t, std::vector<uint8_t>> files;  // by file id
    std::vector<std::u16string> aliases;  // the portal's game accounts
    uint64_t rightsA = 0, rightsB = 0;
    std::map<uint16_t, uint32_t> features;
    uint32_t accountType = 0;
    uint32_t loginKind = 1;
    bool canDownload = false;
    bool platformNative = false;
    bool platformNeedsLink = false;  // requests for missing files ("file N") are answered with this

    ActFakeShell();   // installs itself
    ~ActFakeShell();  // restores the game's shell
    std::vector<std::string> Take();
};

// Posts a result record to every frame that listens (frame message 79).
void ActPost(uint32_t code, const void* data, uint32_t bytes);
void ActPostWord(uint32_t code, uint32_t value);
// A login record with the error, the account name and the accepted licence
// version.
std::vector<uint8_t> ActLoginRecord(uint32_t error, const std::u16string& account, uint8_t eulaVersion = 0);
std::string ActUtf8(const std::u16string& text);
