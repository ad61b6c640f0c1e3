// Chat dumps: the log saved as "hm%03u.txt" in "ChatDumps" of the user data
// folder, as UTF-16 text with CR LF line ends.
#include <string>
#include <vector>

#include "Base/Os/OsPath.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Str.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Comm/CommCli.h"
#include "Game/Main/MainInst.h"

namespace {

constexpr uint32_t TEXT_LINE_BREAK = 2;
constexpr uint32_t TEXT_DUMP_WRITTEN = 37650;
constexpr uint32_t TEXT_DUMP_FOLDER_FULL = 37651;
// Matches the three digits of the file name, 000 to 999. Number 0 is never given to a file,
// because it serves as the answer for a full folder.
constexpr unsigned DUMP_NUMBERS = 1000;
constexpr char16_t kDumpFolder[] = u"ChatDumps";

// The dump waiting for its decode; one at a time.
struct PendingDump {
    // Kept in static storage because the decode reports through a callback, and the text must not
    // be rebuilt while one is pending.
    TextBuffer coded;
    std::u16string folder;
    bool waiting = false;
};
PendingDump s_pending;

void OnDumpDecoded(void*, const char16_t* text) {
    // Cleared before the text is looked at, so a decode that yields null does not block later
    // dumps.
    s_pending.waiting = false;
    std::u16string path;
    if (text)
        ChatDumpWrite(s_pending.folder.c_str(), text, &path);
}

}  // namespace

// Starts from an empty buffer and leaves it empty when there is no visible line, which ChatLogDump
// takes as nothing to save. Two breaks per line put a blank line between messages.
void ChatLogBuildDump(TextBuffer* out) {
    out->words.Clear();
    uint32_t index = 0, channel = 0;
    while (TextCodedString line = ChatLogGetLine(&index, &channel, nullptr)) {
        if (ChatLogIsChannelHidden(channel))
            continue;
        TextAppendCodedTo(out, line);
        TextAppendIdTo(out, TEXT_LINE_BREAK);
        TextAppendIdTo(out, TEXT_LINE_BREAK);
    }
}

// Continues after the highest number present, so gaps stay unfilled until 999 is taken. Files 001,
// 002 and 007 give 8; with 999 present and 003 the lowest one missing, the answer is 3. The folder
// must end in a separator, as the pattern is appended directly.
uint32_t ChatDumpPickNumber(const char16_t folder[]) {
    bool used[DUMP_NUMBERS] = {};
    used[0] = true;
    char16_t pattern[MAX_PATH];
    StrPrintf(pattern, MAX_PATH, u"%shm???.txt", folder);
    TArray<PathFoundFile> found;
    PathFindFiles(&found, pattern, PATH_FIND_FILES);
    for (unsigned i = 0; i < found.Count(); ++i) {
        const std::u16string path = found[i].path;
        const size_t slash = path.find_last_of(u"/\\");
        const std::u16string name = path.substr(slash == std::u16string::npos ? 0 : slash + 1);
        const size_t dot = name.rfind(u'.');
        // Three characters must precede the dot, or the start of the number would lie before the
        // name.
        if (dot == std::u16string::npos || dot < 3)
            continue;
        // In "hm007.txt" the dot is at 5, so reading starts at 2 with "007".
        const uint32_t number = StrToUnsigned(name.c_str() + dot - 3, nullptr, 10);
        if (number < DUMP_NUMBERS)
            used[number] = true;
    }
    uint32_t highest = 0;
    for (uint32_t n = 0; n < DUMP_NUMBERS; ++n) {
        if (used[n])
            highest = n;
    }
    if (highest + 1 < DUMP_NUMBERS)
        return highest + 1;
    for (uint32_t n = 1; n < DUMP_NUMBERS; ++n) {
        if (!used[n])
            return n;
    }
    return 0;
}

bool ChatDumpWrite(const char16_t folder[], const char16_t text[], std::u16string* path) {
    const uint32_t number = ChatDumpPickNumber(folder);
    // A full folder is reported in the chat; a failed open or write just returns false. The path
    // is set on success alone.
    if (!number) {
        CommCliShowMessage(CHAT_CHANNEL_NOTICE,
                           TextEncode(TEXT_DUMP_FOLDER_FULL, {TextParam::Str(TEXT_PARAM_LITERAL1, folder)}));
        return false;
    }
    char16_t file[MAX_PATH];
    StrPrintf(file, MAX_PATH, u"%shm%03u.txt", folder, number);
    std::vector<char16_t> content;
    // Each LF gains a CR, so "a", LF, "b" becomes "a", CR, LF, "b".
    for (const char16_t* p = text; *p; ++p) {
        if (*p == u'\n')
            content.push_back(u'\r');
        content.push_back(*p);
    }
    content.push_back(0);
    HFile out = FileOpen(file, FILE_OPEN_WRITE, nullptr);
    if (!out)
        return false;
    const bool written = FileWrite(out, content.data(), uint32_t(content.size() * sizeof(char16_t)));
    // Closed before the result is tested, so a failed write does not leak the handle.
    HandleClose(HandleRecOf(out));
    if (!written)
        return false;
    *path = file;
    CommCliShowMessage(CHAT_CHANNEL_NOTICE, TextEncode(TEXT_DUMP_WRITTEN, {TextParam::Str(TEXT_PARAM_LITERAL1, file)}));
    return true;
}

void ChatLogDump() {
    // Tested before the build below, which would overwrite the text of a pending decode.
    if (!ChatLogExists() || s_pending.waiting)
        return;
    ChatLogBuildDump(&s_pending.coded);
    if (!s_pending.coded.words.Count())
        return;
    const char16_t* userFolder = MainInstGetUserDataFolder();
    if (!userFolder || !userFolder[0])
        return;
    char16_t folder[MAX_PATH];
    StrPrintf(folder, MAX_PATH, u"%s%s", userFolder, kDumpFolder);
    const unsigned made = PathCreateDirectory(folder, 0);
    // A folder left by an earlier dump is as good as a new one.
    if (made != PATH_CREATE_OK && made != PATH_CREATE_DIR_EXISTS)
        return;
    s_pending.folder = std::u16string(folder) + u"/";
    // Set before the call, because the callback clears it; were the callback to run inside
    // TextDecode, setting it afterwards would block all later dumps.
    s_pending.waiting = true;
    TextDecode(s_pending.coded.words.Ptr(), OnDumpDecoded, nullptr);
}
