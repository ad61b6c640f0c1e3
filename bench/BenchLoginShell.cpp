// The benchmarks' login shell (see BenchLoginShell.h).
#include "BenchLoginShell.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Services/Profile.h"
#include "Tools/Content/ContentServerText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Replaces content with a copy of the file's bytes. The result is true only for a file that
// opened, locked and has at least one byte: a file that cannot be opened or locked leaves content
// as it was, while an empty file whose lock gives a pointer empties content and still returns
// false.
bool ReadFileById(uint32_t fileId, std::vector<uint8_t>* content) {
    uint32_t error = 0;
    HFile file = FileOpenId(fileId, FILE_OPEN_READ, &error);
    if (!file)
        return false;
    uint32_t bytes = 0;
    const void* data = FileLockData(file, &bytes);
    if (data) {
        // The bytes are copied out while the lock is held, so content stays usable after the
        // unlock and the close below.
        content->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        FileUnlockData(file, data);
    }
    // Reached whether or not the lock succeeded, so the open file is closed on both paths. After
    // this, data is only compared with null, not read through.
    HandleClose(HandleRecOf(file));
    return data && bytes;
}

}  // namespace

// A shell without a network client: the login screen only waits for the
// player; its message of the day is the kit's server profile.
const ActShell kBenchLoginShell = {
    .portalLogin = [](const char16_t*, const char16_t*, const char16_t*) {},
    .cancel = [](uint32_t) {},
    .disconnect = [] {},
    .canStoreCredentials = [] { return false; },
    .readCredentials = [] {},
    .storeCredentials = [](const char16_t*, const char16_t*) {},
    .deleteCredentials = [] {},
    .accountTerritory = [] { return int32_t(-1); },
    .serverTerritory =
        [](int32_t* territory) {
            *territory = 2;
            // The territory itself, 2, goes out through the pointer and the return value is a
            // separate 0, whereas accountTerritory and installTerritory hand back their -1 as the
            // result.
            return int32_t(0);
        },
    .installTerritory = [] { return int32_t(-1); },
    .acceptEula = [](uint32_t) {},
    .autoLogin = [] { return false; },
    .openUrl = [](uint32_t) {},
    .openUrlText = [](const char*) {},
    .now = [] { return int64_t(1767614400); },  // a Monday without a yearly event
    .readMotd =
        [](HProfile profile) {
            // The file id is turned into a path first because ProfileAddFile takes a path. Its
            // result is reduced to a bool, so any value but 0 returns true.
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(CONTENT_SERVER_PROFILE_FILE_ID, path);
            return ProfileAddFile(profile, path) != 0;
        },
    .readFile = ReadFileById,
    .requestFile = [](uint32_t) { return false; },
    .accountName = [](char16_t out[], unsigned) { out[0] = 0; },
    .loginDone = [](const uint8_t*) {},
    .getFlag = [](uint32_t flag) { return flag == ACT_PREF_FLAG_EMAIL_ADDRESS ? 1u : 0u; },
    .setFlag = [](uint32_t, uint32_t) {},
    .getString = [](uint32_t) { return u""; },
    .setString = [](uint32_t, const char16_t*) {},
    .setValue = [](uint32_t, uint32_t) {},
    .portalLoginSecondary = [](const char16_t*, bool) {},
    .accountAliases = [](std::vector<std::u16string>* aliases) { aliases->clear(); },
    .selectAccount = [](const char16_t*) {},
    .changeEmail = [](const char16_t*, const char16_t*) {},
    .resendValidationEmail = [] {},
    .createAccount = [](const char16_t*, const char16_t*) {},
    .accountRights =
        [](uint64_t* rightsA, uint64_t* rightsB) {
            *rightsA = 0;
            *rightsB = 0;
        },
    .featureCount = [](uint16_t) { return 0u; },
    .accountType = [] { return 0u; },
    .loginKind = [] { return 0u; },
    .isPlatformNative = [] { return false; },
    .platformNeedsLink = [] { return false; },
    .platformRequestTicket = [] {},
    .platformCancelTicket = [] {},
    .platformLogin = [](uint32_t, const char16_t*) {},
    .platformLink = [] {},
    .platformText = [](uint32_t) { return std::u16string(); },
    .getValue = [](uint32_t) { return 0u; },
    .runNetworkDiag = [] {},
};

