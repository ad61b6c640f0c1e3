// Joining arguments into one command line; the command-line parser's word
// splitting is its inverse.
#include "Base/Os/OsCommandLine.h"

namespace {

// The characters that end an unquoted word for the command-line parser.
constexpr char kWordSeparators[] = " \"\t\r\n\x1A";

}  // namespace

std::string OsJoinArguments(const std::vector<std::string>& args) {
    std::string line;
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
