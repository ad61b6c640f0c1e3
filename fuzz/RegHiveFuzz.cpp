// libFuzzer target for the registry's hive files and typed values: the input
// is a user hive as the desktop layer stores it (a profile file of escaped
// names and "sz:" or "dword:" values), read through every value the program
// reads; then a text taken from the input is stored and must read back the
// same. The hive lives in a file of this process's own, made once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Base/Os/Reg.h"
#include "Base/Rtl/Str.h"
#include "fuzz/FuzzTempFile.h"

namespace {

const std::u16string& HivePath() {
    static const std::u16string s_path = [] {
        const std::string path = FuzzTempFile("hm-reghive-fuzz");
        return std::u16string(path.begin(), path.end());
    }();
    return s_path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string& path = HivePath();
    const std::string narrow(path.begin(), path.end());
    FILE* file = fopen(narrow.c_str(), "wb");
    if (!file)
        abort();
    fwrite(data, 1, size, file);
    fclose(file);
    OsRegSetHiveFiles(path.c_str(), path.c_str());

    static const char16_t* const kKeys[] = {OS_REG_PROGRAM_KEY, u"Software\\Ostravel", u"Software", u""};
    static const char16_t* const kValues[] = {u"Path",    u"Src",       u"PublisherKey", u"DnsBase", u"Hosts",
                                              u"Territory", u"KeyParams", u"CD",           u"",        u"@"};
    for (const char16_t* name : kKeys) {
        OsRegKey key = OsRegOpenKey(OS_REG_USER, name, OS_REG_ACCESS_READ);
        for (const char16_t* value : kValues) {
            char16_t text[300];
            uint32_t number = 0;
            OsRegReadString(key, value, 300, text);
            OsRegReadDword(key, value, &number);
        }
        OsRegCloseKey(key);
    }

    // Any text survives being stored and read again.
    std::u16string stored;
    for (size_t i = 0; i < size && stored.size() < 200; ++i)
        if (data[i])
            stored.push_back(char16_t(data[i]));
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Fuzz", OS_REG_ACCESS_ALL);
    if (key) {
        OsRegSetString(key, u"Stored", stored.c_str());
        char16_t back[300] = {};
        OsRegReadString(key, u"Stored", 300, back);
        OsRegCloseKey(key);
        if (stored != back)
            abort();
    }
    OsRegSetHiveFiles(nullptr, nullptr);
    return 0;
}
