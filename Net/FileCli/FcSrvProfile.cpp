// The file client's settings profile (see FcSrvProfile.h).
#include "Net/FileCli/FcSrvProfile.h"

#include <vector>

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/TextFile.h"
#include "Base/Services/Profile.h"
#include "Net/FileCli/FcSrv.h"

namespace {

constexpr char16_t SECTION[] = u"File";
constexpr char16_t KEY[] = u"ClientPort";

}  // namespace

bool FcSrvProfileReadPort(ExeFileArchive* archive, uint16_t* port) {
    std::vector<uint8_t> content;
    EExeFileRead read = ExeFileRead(archive, FC_SRV_PROFILE_FILE_ID, 0, &content);
    if (read != EXE_FILE_READ_OK)
        return false;
    TArray<char16_t> text;
    // The stream may hold 8-bit text as well as the 16-bit text that FcSrvProfileSavePort writes,
    // so it is decoded before parsing.
    TextFileDecode(content.data(), content.size(), &text);
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.Ptr(), text.Count());
    uint32_t value = ProfileGetUnsigned(profile, SECTION, KEY, 0);
    ProfileClose(profile);
    // 0 is also the default passed above, so a missing key and a stored 0 end alike, with *port
    // untouched.
    if (!value)
        return false;
    // Tested before the cast narrows the value: 70000 would otherwise come out as port 4464.
    if (value > 0xFFFF) {
        LogWrite(LOG_ERROR, "File client profile names port %u, which cannot be", value);
        return false;
    }
    *port = uint16_t(value);
    return true;
}

bool FcSrvProfileSavePort(ExeFileArchive* archive, uint16_t port) {
    HProfile profile = ProfileCreate();
    ProfileSetUnsigned(profile, SECTION, KEY, port);
    ProfileText text = ProfileToText(profile);
    ProfileClose(profile);
    // The count is in 16-bit units and the write takes bytes, hence the doubling.
    bool ok = ExeFileWrite(archive, FC_SRV_PROFILE_FILE_ID, 0, text.text, text.chars * 2, 0);
    // The text outlives its closed profile and is owned here, so it is freed whether or not the
    // write succeeded.
    MemFree(text.text);
    if (!ok)
        LogWrite(LOG_ERROR, "File client profile: the port %u could not be saved", port);
    return ok;
}
