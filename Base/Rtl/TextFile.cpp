// Reading and writing text files on disk.
#include "Base/Rtl/TextFile.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrConvert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct TextFilePath {
    explicit TextFilePath(const char16_t path[]) { StrPrintf(m_text, sizeof(m_text), "%S", path); }
    char m_text[TEXT_FILE_PATH_CHARS * 3];
};

bool TextFileWriteAll(int fd, const uint8_t* data, size_t bytes) {
    while (bytes) {
        const ssize_t written = write(fd, data, bytes);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        bytes -= size_t(written);
    }
    return true;
}

}  // namespace

void TextFileDecode(const uint8_t bytes[], size_t count, TArray<char16_t>* text) {
    text->SetCount(0);
    if (count >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        const bool bigEndian = bytes[0] == 0xFE;
        const size_t units = count / 2;
        text->Reserve(unsigned(units) + 1);  // room for a caller's terminator without a second block
        text->SetCount(unsigned(units));
        for (size_t i = 0; i < units; ++i) {
            const uint8_t lo = bytes[2 * i + (bigEndian ? 1 : 0)];
            const uint8_t hi = bytes[2 * i + (bigEndian ? 0 : 1)];
            const char16_t unit = char16_t(lo | (hi << 8));
            (*text)[unsigned(i)] = unit ? unit : TEXT_FILE_NUL_STANDIN;
        }
        return;
    }
    // 8-bit text. Editors save UTF-8 with a byte-order mark of its own; it is
    // dropped so that the text carries one mark only and its first line reads
    // as written.
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        bytes += 3;
        count -= 3;
    }
    // Response files and profiles may hold a password: every buffer the text
    // passes through is made once, at its full size, and wiped before it is
    // freed, so no copy is left behind in freed memory.
    TArray<char> copy;
    copy.SetCount(unsigned(count) + 1);
    if (count)
        memcpy(copy.Ptr(), bytes, count);
    copy[unsigned(count)] = 0;
    text->Reserve(unsigned(count) + 2);
    text->Add(UNICODE_BOM);
    // Converted run by run between stray NUL bytes, each of which becomes a
    // stand-in, so that nothing after one is lost.
    const char* cursor = copy.Ptr();
    const char* const end = copy.Ptr() + count;
    for (;;) {
        char16_t units[2];
        for (size_t n; (n = StrConvertNext(cursor, units)) != 0;)
            text->Add(units, unsigned(n));
        while (!*cursor && cursor < end) {
            text->Add(TEXT_FILE_NUL_STANDIN);
            ++cursor;
        }
        if (cursor >= end)
            break;
    }
    OsWipeMemory(copy.Ptr(), copy.Count());
}

bool TextFileRead(const char16_t path[], TArray<char16_t>* text) {
    const TextFilePath name(path);
    // Non-blocking, so that a FIFO in the file's place is refused below
    // instead of waiting for a writer; it changes nothing for a regular file.
    const int fd = open(name.m_text, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        LogWrite(LOG_DEBUG, "TextFile: cannot open %s: %s", name.m_text, strerror(errno));
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) < 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) > TEXT_FILE_MAX_BYTES) {
        LogWrite(LOG_ERROR, "TextFile: %s is not a readable text file (not a regular file, or too large)",
                 name.m_text);
        close(fd);
        return false;
    }
    TArray<uint8_t> bytes;
    bytes.SetCount(unsigned(info.st_size));
    size_t got = 0;
    while (got < bytes.Count()) {
        const ssize_t n = read(fd, bytes.Ptr() + got, bytes.Count() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    close(fd);
    if (got != bytes.Count()) {
        LogWrite(LOG_ERROR, "TextFile: cannot read %s", name.m_text);
        OsWipeMemory(bytes.Ptr(), bytes.Count());
        return false;
    }
    TextFileDecode(bytes.Ptr(), bytes.Count(), text);
    OsWipeMemory(bytes.Ptr(), bytes.Count());
    return true;
}

bool TextFileWrite(const char16_t path[], const char16_t text[], unsigned chars) {
    const TextFilePath name(path);
    char temp[sizeof(name.m_text) + 16];
    StrPrintf(temp, sizeof(temp), "%s.XXXXXX", name.m_text);
    const int fd = mkostemp(temp, O_CLOEXEC);
    if (fd < 0) {
        LogWrite(LOG_ERROR, "TextFile: cannot write beside %s: %s", name.m_text, strerror(errno));
        return false;
    }
    TArray<uint8_t> bytes;
    bytes.SetCount(chars * 2);
    for (unsigned i = 0; i < chars; ++i) {
        bytes[2 * i] = uint8_t(text[i]);
        bytes[2 * i + 1] = uint8_t(text[i] >> 8);
    }
    // Keep the permissions of a file being replaced; a new one is private to
    // the user (mkstemp's 0600).
    struct stat info;
    if (stat(name.m_text, &info) == 0)
        fchmod(fd, info.st_mode & 0777);
    const bool written = TextFileWriteAll(fd, bytes.Ptr(), bytes.Count()) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temp, name.m_text) != 0) {
        LogWrite(LOG_ERROR, "TextFile: cannot write %s: %s", name.m_text, strerror(errno));
        unlink(temp);
        return false;
    }
    return true;
}
