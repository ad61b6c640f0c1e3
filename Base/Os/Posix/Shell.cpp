// Opening web pages through the desktop's opener (xdg-open). The address is
// passed as one argument of an argument vector, never through a shell, and
// only http and https addresses are accepted, so a page name from a server
// cannot start programs or open local files; characters an address may not
// hold are percent-encoded, so none reaches the opener raw. Other programs
// (the network diagnostic beside the login screen) start the same way,
// without a shell, and are reaped when they end.
#include "Base/Os/Shell.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

constexpr char SHELL_DEFAULT_OPENER[] = "xdg-open";
constexpr unsigned SHELL_OPENER_CHARS = 1024;

char s_opener[SHELL_OPENER_CHARS] = "xdg-open";

bool ShellIsAlnum(unsigned char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

bool ShellIsHex(unsigned char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Unreserved characters and sub-delimiters of an address.
bool ShellIsPlain(unsigned char ch) {
    return ShellIsAlnum(ch) || (ch && strchr("-._~!$&'()*+,;=", ch));
}

// The server part: host[:port], host a name, IPv4 address or bracketed
// IPv6 literal, every character one an address may hold there. No user
// part: a "user:password@" before the host only serves to disguise it. A
// name begins with a letter or digit (one that begins with "-" reads as an
// option to a program), and a port is a number from 1 to 65535.
bool ShellIsAuthority(const char* begin, const char* end) {
    const char* p = begin;
    if (p < end && *p == '[') {
        for (++p; p < end && *p != ']'; ++p)
            if (!ShellIsHex(static_cast<unsigned char>(*p)) && *p != ':' && *p != '.')
                return false;
        if (p == end || p == begin + 1)
            return false;
        ++p;
    } else {
        if (p == end || !ShellIsAlnum(static_cast<unsigned char>(*p)))
            return false;
        for (; p < end && *p != ':'; ++p) {
            const unsigned char ch = static_cast<unsigned char>(*p);
            if (!ShellIsAlnum(ch) && ch != '-' && ch != '.' && ch != '_' && ch != '~')
                return false;
        }
    }
    if (p < end) {
        if (*p != ':' || end - p < 2 || end - p > 6)
            return false;
        unsigned port = 0;
        for (const char* digit = p + 1; digit < end; ++digit) {
            if (*digit < '0' || *digit > '9')
                return false;
            port = port * 10 + unsigned(*digit - '0');
        }
        if (port < 1 || port > 65535)
            return false;
    }
    return true;
}

// An http or https address the opener may be given: the scheme, a server
// part of valid characters, then path, query and fragment with every
// character outside those an address may hold (quotes, "`", "|", "\",
// braces, non-ASCII text such as a right-to-left override) percent-encoded.
// Control characters and blanks are refused, as is anything else.
bool ShellMakeWebAddress(const char url[], std::string* out) {
    size_t scheme = 0;
    if (!StrCmpI(url, "http://", 7))
        scheme = 7;
    else if (!StrCmpI(url, "https://", 8))
        scheme = 8;
    else
        return false;
    for (const char* p = url; *p; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch <= 0x20 || ch == 0x7F)
            return false;
    }
    const char* authority = url + scheme;
    const char* rest = authority + strcspn(authority, "/?#");
    if (!ShellIsAuthority(authority, rest))
        return false;
    out->assign(url, rest);
    bool fragment = false;
    for (const char* p = rest; *p; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        const bool keep = ShellIsPlain(ch) || ch == ':' || ch == '@' || ch == '/' || ch == '?' ||
                          (ch == '#' && !fragment) || (ch == '%' && ShellIsHex(p[1]) && ShellIsHex(p[2]));
        fragment = fragment || ch == '#';
        if (keep) {
            *out += char(ch);
        } else {
            char escaped[4];
            StrPrintf(escaped, sizeof(escaped), "%%%02X", unsigned(ch));
            *out += escaped;
        }
    }
    return true;
}

// Waits for a started program off the caller's thread, so that no zombie
// is left behind when it ends.
void ShellReapLater(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

void OsShellSetOpener(const char program[]) {
    StrCopy(s_opener, program ? program : SHELL_DEFAULT_OPENER, SHELL_OPENER_CHARS);
}

bool OsShellOpenUrl(const char url[]) {
    ASSERT(url);
    std::string address;
    if (!ShellMakeWebAddress(url, &address)) {
        LogWrite(LOG_ERROR, "Shell: refusing to open an address that is not a well-formed http or https page");
        return false;
    }
    char* argv[] = {s_opener, address.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, s_opener, nullptr, nullptr, argv, environ);
    if (error) {
        LogWrite(LOG_ERROR, "Shell: cannot start %s: %s", s_opener, strerror(error));
        return false;
    }
    // The opener returns once the browser is asked.
    ShellReapLater(pid);
    return true;
}

bool OsShellStartProgram(const char* const argv[]) {
    ASSERT(argv && argv[0]);
    pid_t pid = 0;
    // posix_spawn takes the vector as char* const[]; it changes nothing in it.
    const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (error) {
        LogWrite(LOG_ERROR, "Shell: cannot start %s: %s", argv[0], strerror(error));
        return false;
    }
    ShellReapLater(pid);
    return true;
}
