// Props payloads for tests.
#include "Engine/Map/Props/PrTestUtil.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

// Writes test payloads and name lists, and serves model outlines from this shared map, which a
// test must fill with lower-case names before the reader looks a model up.
std::map<std::u16string, PrTestModel> g_prTestModels;

std::vector<uint8_t> PrTestStripped(const PrTestPayload& payload) {
    return PrDataWriteStripped(payload);
}

std::u16string PrTestNames(const std::vector<std::u16string>& names) {
    std::u16string list;
    for (const std::u16string& name : names) {
        list += name;
        list += u'\0';
    }
    // Names a and b become a 0 b 0 0; no names give a single 0.
    list += u'\0';
    return list;
}

bool PrTestOutlineReader(const char16_t modelName[], TArray<PrOutlinePoint>* points, float* factor) {
    *factor = 0;
    std::u16string name = modelName;
    for (char16_t& c : name)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    // A name starting with missing fails before the map is looked at.
    if (name.rfind(u"missing", 0) == 0) {
        LogWrite(LOG_ERROR, "Prop FileExists: %08x", 0x1234u);
        return false;
    }
    auto it = g_prTestModels.find(name);
    // An unknown model still succeeds, with factor 0 and no points added.
    if (it == g_prTestModels.end())
        return true;
    for (const PrOutlinePoint& p : it->second.outline)
        points->Add(p);
    *factor = it->second.factor;
    return true;
}
