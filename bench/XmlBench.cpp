// The portal's XML reader against Expat on the same 256 KiB replies: a
// hostile one (a reply element filled with '<', which a reader that looks at
// the whole rest of the body for every '<' needs tens of seconds for) and a
// well-formed one of many children, where both read every byte.
#include <expat.h>

#include <string>
#include <string_view>

#include "Game/Net/Cli/GcXml.h"
#include "bench/BenchRatio.h"

namespace {

const std::string& Body(int kind) {
    static const std::string hostile = "<Reply>" + std::string(XML_MAX_BYTES - 64, '<') + "</Reply>";
    static const std::string wellFormed = [] {
        std::string body = "<Reply>";
        while (body.size() < XML_MAX_BYTES - 64)
            body += "<Item id=\"7\">value</Item>";
        return body + "<Session>S1</Session></Reply>";
    }();
    return kind ? wellFormed : hostile;
}

void BM_GcXml(benchmark::State& state) {
    const std::string& body = Body(int(state.range(0)));
    for (auto _ : state) {
        std::string_view value;
        benchmark::DoNotOptimize(XmlReplyValue(body, "Session", &value));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(body.size()));
}

void BM_Expat(benchmark::State& state) {
    const std::string& body = Body(int(state.range(0)));
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        unsigned elements = 0;
        XML_SetUserData(parser, &elements);
        XML_SetStartElementHandler(parser, [](void* user, const XML_Char*, const XML_Char**) {
            ++*static_cast<unsigned*>(user);
        });
        benchmark::DoNotOptimize(XML_Parse(parser, body.data(), int(body.size()), 1));
        benchmark::DoNotOptimize(elements);
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(body.size()));
}

// 0: the hostile reply, 1: the well-formed one.
BENCHMARK(BM_GcXml)->Arg(0)->Arg(1);
BENCHMARK(BM_Expat)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"0", "1"})
        reporter.PrintSpeedRatio("BM_GcXml", "BM_Expat", arg);
    benchmark::Shutdown();
    return 0;
}
