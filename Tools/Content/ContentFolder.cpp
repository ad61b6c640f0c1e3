// Reading a folder of content sources (see ContentFolder.h).
#include "Tools/Content/ContentFolder.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

bool ContentFolderParse(const std::string& folder, const std::string& ending,
                        const std::function<bool(const std::string& text, std::string* why)>& parse,
                        std::string* error) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        *error = folder + ": cannot read the folder";
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must be longer than the ending, so a file called just ".txt" is passed over
        // when the ending is ".txt".
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            names.push_back(name);
    }
    closedir(dir);
    // Compares character by character, so map10.txt is parsed before map2.txt. With no matching
    // name the list is empty and the result is true.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::string why;
        // A file that failed to open is caught first, so parse is not called for it and why stays
        // empty.
        if (!file || !parse(text.str(), &why)) {
            *error = folder + "/" + name + ": " + (why.empty() ? "cannot read the file" : why);
            return false;
        }
    }
    return true;
}
