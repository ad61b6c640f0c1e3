// Joining arguments into one command line; the command-line parser's word
// splitting is its inverse.
#include "Base/Os/OsCommandLine.h"

#include <strings.h>

#include <cstring>

namespace {

// The characters that end an unquoted word for the command-line parser.
constexpr char kWordSeparators[] = " \"\t\r\n\x1A";

}  // namespace

std::string OsJoinArguments(const std::vector<std::string>& args) {
    // Sized for the worst quoting up front: a line that grew would free its
    // earlier blocks, with whatever secret the arguments hold, unwiped.
    size_t most = 1;
    for (const std::string& arg : args)
        most += 2 * arg.size() + 3;
    std::string line;
    line.reserve(most);
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        if (!arg.empty() && arg.find_first_of(kWordSeparators) == std::string::npos) {
            line += arg;
            continue;
        }
        line += '"';
        size_t backslashes = 0;
        for (char ch : arg) {
            if (ch == '\\') {
                ++backslashes;
            } else {
                if (ch == '"')
                    line.append(backslashes + 1, '\\');
                backslashes = 0;
            }
            line += ch;
        }
        line.append(backslashes, '\\');
        line += '"';
    }
    return line;
}

namespace {

// The option word's name part: after its leading "-" and "/" characters.
bool OsArgNamesOption(const std::string& arg, const char name[], size_t* after) {
    size_t i = 0;
    while (i < arg.size() && (arg[i] == '-' || arg[i] == '/'))
        ++i;
    const size_t length = strlen(name);
    if (!i || arg.size() - i < length || strncasecmp(arg.c_str() + i, name, length))
        return false;
    *after = i + length;
    return true;
}

}  // namespace

std::vector<OsArgValue> OsFindOptionValues(const std::vector<std::string>& args, const char name[]) {
    std::vector<OsArgValue> values;
    for (size_t i = 1; i < args.size(); ++i) {
        size_t after = 0;
        if (!OsArgNamesOption(args[i], name, &after))
            continue;
        if (after == args[i].size()) {
            if (i + 1 < args.size())
                values.push_back({++i, 0});
            continue;
        }
        const char next = args[i][after];
        values.push_back({i, next == '=' || next == ':' ? after + 1 : after});
    }
    return values;
}

std::vector<std::string> OsDropOption(const std::vector<std::string>& args, const char name[]) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < args.size(); ++i) {
        size_t after = 0;
        if (i && OsArgNamesOption(args[i], name, &after)) {
            if (after == args[i].size())
                ++i;  // its value is the next argument
            continue;
        }
        kept.push_back(args[i]);
    }
    return kept;
}
