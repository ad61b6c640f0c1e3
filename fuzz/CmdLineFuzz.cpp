// libFuzzer target for the command line: the input, cut at NUL bytes, is a
// process's arguments (ASCII, none an option or a response file), joined as
// the program joins its own and split again by the parser, which must give
// every one back unchanged; then the same bytes are parsed as a text of
// options with a table like the client's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/Os/OsCommandLine.h"
#include "Base/Rtl/CmdParser.h"

namespace {

const CmdDef kOptions[] = {
    {CMD_TYPE_FLAG, u"windowed", 1},         {CMD_TYPE_FLAG, u"nosound", 2},
    {CMD_TYPE_STRING, u"email", 3},          {CMD_TYPE_STRING, u"password", 4},
    {CMD_TYPE_UNSIGNED, u"port", 5},         {CMD_TYPE_INT, u"offset", 6},
    {CMD_TYPE_FLOAT, u"scale", 7},           {CMD_TYPE_FLAG | CMD_FLAG_DEFAULT_ON, u"fqdn", 8},
    {CMD_ARG_OPTIONAL | CMD_TYPE_STRING, nullptr, 9},
};

unsigned Collect(const char16_t word[], void* user) {
    auto* words = static_cast<std::vector<std::u16string>*>(user);
    words->emplace_back(word);
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1, "Hm");
    std::string arg;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || !data[i]) {
            // A word that begins with "@" names a response file, and one of
            // "-" and "/" alone is an empty option word: kept out, as the
            // words compared are those no option takes.
            if (!arg.empty() && (arg[0] == '@' || arg[0] == '-' || arg[0] == '/'))
                arg[0] = 'a';
            args.push_back(arg);
            arg.clear();
            continue;
        }
        arg.push_back(char(data[i] & 0x7F ? data[i] & 0x7F : 1));
    }
    const std::string line = OsJoinArguments(args);
    const std::u16string text(line.begin(), line.end());
    HCmdParser parser = CmdParserCreate(nullptr, 0);
    std::vector<std::u16string> words;
    CmdParse(parser, Collect, nullptr, text.c_str(), &words);
    CmdParserClose(parser);
    if (words.size() != args.size())
        abort();
    for (size_t i = 0; i < args.size(); ++i)
        if (words[i] != std::u16string(args[i].begin(), args[i].end()))
            abort();

    // The bytes as a text of options, each byte one character.
    std::u16string options;
    for (size_t i = 0; i < size; ++i)
        options.push_back(data[i] == '@' ? u'a' : char16_t(data[i]));
    parser = CmdParserCreate(kOptions, sizeof(kOptions) / sizeof(kOptions[0]));
    words.clear();
    CmdParse(parser, Collect, nullptr, options.c_str(), &words);
    CmdGetString(parser, 3);
    CmdGetValue(parser, 5);
    CmdGetFloat(parser, 7);
    CmdParserClose(parser);
    return 0;
}
