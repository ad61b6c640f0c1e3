// A template folder of 2,000 files in 100 folders refreshed as the template
// list does it (the store's records released, the folder tree scanned, one
// folder's rows filled and put in the number-aware order), beside
// std::filesystem::recursive_directory_iterator collecting the same tree
// and std::sort ordering the same folder's names with the same compare, in
// one run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Controls/CtlTextSelectable.h"
#include "Game/Account/AcctCliTemplate.h"
#include "Game/Ui/Game/Templates/TemplatesListModel.h"
#include "bench/BenchRatio.h"

namespace {

constexpr unsigned FOLDERS = 100;
constexpr unsigned FILES_PER_FOLDER = 20;
const char16_t kShownFolder[] = u"Build group 57\\";

// The tree, made once under a temporary folder: "Build group N" folders
// holding "Variant M.txt" files with a skill code each.
const std::string& Root() {
    static const std::string root = [] {
        char path[] = "/tmp/hm-templates-bench-XXXXXX";
        const std::string made = mkdtemp(path);
        for (unsigned f = 0; f < FOLDERS; ++f) {
            const std::string folder = made + "/Templates/Skills/Build group " + std::to_string(f);
            std::filesystem::create_directories(folder);
            for (unsigned n = 0; n < FILES_PER_FOLDER; ++n)
                std::ofstream(folder + "/Variant " + std::to_string(n) + ".txt") << "OQAAAAAAAAAAAAAA";
        }
        return made;
    }();
    return root;
}

void BM_TemplatesListRefresh(benchmark::State& state) {
    const std::string& root = Root();
    AcctCliTemplateStorePtr store =
        AccountCliTemplateCreate(std::u16string(root.begin(), root.end()).c_str(), nullptr, nullptr);
    TemplatesListModel list(store.get());
    list.SetType(ACCOUNT_TEMPLATE_TYPE_SKILL);
    for (const TemplatesListRow& row : list.Rows())
        if (row.name == u"Build group 57")
            list.Select(row.id, 0);
    list.EnterSelected();
    if (list.Folder() != kShownFolder || list.Rows().size() != FILES_PER_FOLDER + 1)
        state.SkipWithError("the folder is not listed");
    for (auto _ : state) {
        list.Refresh();
        benchmark::DoNotOptimize(list.Rows().data());
    }
    AccountCliTemplateDestroy(std::move(store));
}

void BM_DirectoryIteratorSort(benchmark::State& state) {
    const std::filesystem::path top = Root() + "/Templates/Skills";
    const std::filesystem::path shown = top / "Build group 57";
    for (auto _ : state) {
        std::vector<std::filesystem::path> all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
            all.push_back(entry.path());
        std::vector<std::u16string> names;
        for (const std::filesystem::path& path : all)
            if (path.parent_path() == shown)
                names.push_back(path.stem().u16string());
        std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
            return CtlTextSelectableCompareText(a.c_str(), b.c_str()) < 0;
        });
        benchmark::DoNotOptimize(names.data());
    }
}

BENCHMARK(BM_TemplatesListRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectoryIteratorSort)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_TemplatesListRefresh", "BM_DirectoryIteratorSort");
    std::filesystem::remove_all(Root());
    benchmark::Shutdown();
    return 0;
}
