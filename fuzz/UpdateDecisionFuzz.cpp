// The self-update's decision on a program file the file servers offer. The
// publisher key is the test realm's (a registry setting in hive files of the
// target's own). The input is taken three ways:
// - as it stands, as a downloaded program file: nobody can sign it, so the
//   self-update refuses it and leaves the program in place untouched;
// - its tail signed under the realm's key as a name and build from its first
//   bytes: taken exactly when it is this program at a later build, and a
//   refused one leaves the program untouched too;
// - that signed file with one byte changed: always refused.
// The new program's arguments drop every image option but the one added.
#include "FuzzSeeds.h"
#include "FuzzTempFile.h"

#include "Base/Os/Reg.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Game/Download/DnPublisherKey.h"
#include "Game/Download/DnSelfUpdate.h"
#include "Tools/TestRealm/TestRealmSign.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        abort();
}

constexpr char kOldProgram[] = "the program as installed";
std::string s_target;
std::string s_name;

std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

bool TargetUntouched() {
    FILE* file = fopen(s_target.c_str(), "rb");
    if (!file)
        return false;
    char buffer[64] = {};
    const size_t read = fread(buffer, 1, sizeof(buffer), file);
    fclose(file);
    struct stat info;
    const std::string previous = s_target + ".previous";
    return read == sizeof(kOldProgram) - 1 && !memcmp(buffer, kOldProgram, read) &&
           stat(previous.c_str(), &info) != 0;
}

void Refused(const std::vector<uint8_t>& file) {
    const DnSelfUpdateResult result = DnSelfUpdateRun(s_target.c_str(), file.data(), file.size(), {}, nullptr);
    Check(result == DN_SELF_UPDATE_BAD_SIGNATURE);
    Check(TargetUntouched());
}

bool IsImage(const std::string& arg) {
    return arg.size() == 6 && (arg[0] == '-' || arg[0] == '/') && !StrCmpI(arg.c_str() + 1, "image");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::string folder = FuzzTempFolder("hm-update");
    const std::string machine = folder + "/machine.ini", user = folder + "/user.ini";
    s_target = folder + "/hm";
    FuzzTempRemember(machine);
    FuzzTempRemember(user);
    FuzzTempRemember(s_target);
    FuzzTempRemember(s_target + ".previous");
    OsRegSetHiveFiles(Wide(machine).c_str(), Wide(user).c_str());
    OsRegKey key = OsRegCreateKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_ALL);
    Check(key != nullptr);
    OsRegSetString(key, u"PublisherKey", TEST_REALM_PUBLISHER_KEY);
    OsRegCloseKey(key);
    FILE* file = fopen(s_target.c_str(), "wb");
    Check(file && fwrite(kOldProgram, 1, sizeof(kOldProgram) - 1, file) == sizeof(kOldProgram) - 1);
    fclose(file);
    char name[64];
    StrToUtf8(name, ProgramGetShortName(), sizeof(name));
    s_name = name;

    // Seeds: name length, build offset (little-endian, from this build),
    // the byte to change, the name, the content.
    std::vector<std::vector<uint8_t>> seeds;
    for (int16_t offset : {1, 0, -1, 500}) {
        std::vector<uint8_t> seed = {uint8_t(s_name.size()), uint8_t(offset), uint8_t(uint16_t(offset) >> 8), 7};
        seed.insert(seed.end(), s_name.begin(), s_name.end());
        const char content[] = "\x7f" "ELF a new build -image /IMAGE -nopatchui";
        seed.insert(seed.end(), content, content + sizeof(content) - 1);
        seeds.push_back(seed);
    }
    FuzzWriteSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> raw(data, data + size);
    Refused(raw);
    if (size < 4)
        return 0;

    const size_t nameBytes = std::min<size_t>(data[0] % 24, size - 4);
    const int16_t offset = int16_t(data[1] | data[2] << 8);
    const uint8_t changeAt = data[3];
    // A name is signed up to its first zero byte, as a C string.
    const std::string name(std::string(reinterpret_cast<const char*>(data + 4), nameBytes).c_str());
    const std::vector<uint8_t> content(data + 4 + nameBytes, data + size);
    const uint32_t version = uint32_t(int32_t(PROGRAM_BUILD) + offset);
    const std::vector<uint8_t> file = TestRealmSignFile(content.data(), content.size(), name.c_str(), version);

    // The decision the self-update makes: this program, signed as such, at
    // a later build than the running one.
    const size_t taken = DnVerifySignedFile(s_name.c_str(), file.data(), file.size(), ProgramGetBuild() + 1);
    const bool expected = name == s_name && version > PROGRAM_BUILD && !content.empty();
    Check(taken == (expected ? content.size() : 0));
    if (!taken)
        Refused(file);  // a taken file would be written and started: never here

    std::vector<uint8_t> changed = file;
    changed[changeAt % changed.size()] ^= 0x20;
    Check(!DnVerifySignedFile(s_name.c_str(), changed.data(), changed.size(), ProgramGetBuild() + 1));
    Refused(changed);

    // The new program's arguments: the content's words, image options
    // dropped, one added on request.
    std::vector<std::string> args(1);
    for (uint8_t byte : content) {
        if (byte == ' ' || byte == 0)
            args.emplace_back();
        else
            args.back() += char(byte);
    }
    for (bool image : {false, true}) {
        const std::vector<std::string> next = DnSelfUpdateArgs(args, image);
        size_t images = 0;
        for (const std::string& arg : next)
            images += IsImage(arg);
        Check(images == (image ? 1u : 0u));
        Check(!image || next.back() == "-image");
    }
    return 0;
}
