// Template names from outside (typed into the save and rename dialogs, or
// carried by a chat link), joined to the folder the list shows: the file
// they name must stay below the type's folder. The input is a folder path
// and a name as UTF-16 units, split at the first zero unit.
#include "Game/Account/AcctCliTemplate.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units += char16_t(data[i] | (data[i + 1] << 8));
    const size_t split = units.find(u'\0');
    const std::u16string folder = units.substr(0, split);
    const std::u16string name = split == std::u16string::npos ? std::u16string() : units.substr(split + 1);
    // The save dialog's join: the list's folder, then the typed name.
    const std::u16string joined = folder + name;

    char16_t clean[ACCOUNT_TEMPLATE_NAME_CHARS];
    const unsigned length = AccountCliTemplateCleanName(clean, joined.c_str(), ACCOUNT_TEMPLATE_NAME_CHARS);
    if (length > ACCOUNT_TEMPLATE_NAME_CHARS - 1 || std::u16string(clean).size() != length)
        abort();

    const std::u16string root = u"/home/player/Documents/Hollowmere/Templates/Skills/";
    const std::u16string path = AccountCliTemplateFilePath(root, joined.c_str());
    if (path.empty())
        return length == 0 ? 0 : (abort(), 0);
    if (path.compare(0, root.size(), root) != 0 || path.size() < root.size() + 4 ||
        path.compare(path.size() - 4, 4, u".txt") != 0 || path.size() - root.size() - 4 != length)
        abort();
    // No component climbs: none is "." or "..", none holds a zero.
    const std::u16string below = path.substr(root.size());
    size_t start = 0;
    while (start <= below.size()) {
        size_t end = below.find(u'/', start);
        if (end == std::u16string::npos)
            end = below.size();
        const std::u16string part = below.substr(start, end - start);
        if (part == u"." || part == u".." || part.find(u'\0') != std::u16string::npos)
            abort();
        start = end + 1;
    }
    return 0;
}
