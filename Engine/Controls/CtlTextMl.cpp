// The markup walk: tags change the style of the runs after them, text runs
// go to the snippet function, pictures and list bullets to the picture
// function, and pictures that text flows beside narrow the layout rect
// until the text has passed them.
#include "Engine/Controls/CtlTextMl.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlTextMlParse.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Img/GrImage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace CtlTextMl {
namespace {

struct StackEntry {
    uint32_t tag;
    TagParams params;
};

struct Bullet {
    HGrMaterial material = nullptr;
    MathVec2 artSize = {}, viewPos = {}, size = {}, offset = {};
};

// Process-wide scratch of the walk. states[i] is the style with entries 0..i
// applied, so an opening tag costs one application and closing the newest
// entry none: the style follows the tags as they come.
struct Scratch {
    std::vector<StackEntry> stack;
    std::vector<MarkupState> states;
    bool inPass = false;
};

Scratch& S() {
    static Scratch scratch;
    return scratch;
}

Bullet& TheBullet() {
    static Bullet bullet;
    return bullet;
}

// The default picture source: a file of the data archive that holds a
// picture. Whether a file decodes is remembered, as a text is laid out on
// every change of its control.
PictureResult ArchivePictureSource(uint32_t fileId, HGrMaterial* material) {
    if (!FileExistsId(nullptr, fileId, 0))
        return PICTURE_MISSING;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    static std::unordered_map<uint32_t, bool> isPicture;
    auto found = isPicture.find(fileId);
    if (found == isPicture.end()) {
        uint32_t format = 0;
        const bool decodes = GrImageReadFile(path, nullptr, nullptr, &format, nullptr, nullptr) != 0;
        found = isPicture.emplace(fileId, decodes).first;
    }
    if (!found->second)
        return PICTURE_NOT_IMAGE;
    const HGrTexture texture = GrTextureCreateFromFile(path, 0x30);
    const uint32_t texOp = 7;
    const uint32_t layerFlags = 0x19a;
    *material = GrMaterialCreate(1, &texture, &texOp, &layerFlags, nullptr, nullptr, 0x20003e0, 0);
    GrTextureClose(texture);
    return PICTURE_OK;
}

PictureSourceFunc g_pictureSource = ArchivePictureSource;

bool IsValid(const MathRect& r) {
    return r.x0 < r.x1 && r.y0 < r.y1;
}

void Apply(MarkupState* state, const StackEntry& entry) {
    const TagParams& params = entry.params;
    switch (entry.tag) {
    case TAG_A:
        state->inAnchor = 1;
        state->anchorId = params.Has(TAG_PARAM_VALUE) ? int32_t(params.value) : -1;
        if (params.Has(TAG_PARAM_COLOR)) {
            state->linkColor = params.color;
            uint32_t hover = params.color & 0xff000000;
            for (int shift = 0; shift <= 16; shift += 8)
                hover |= std::min(((params.color >> shift) & 0xff) + 30u, 255u) << shift;
            state->hoverColor = hover;
        }
        if (params.Has(TAG_PARAM_HOVER_COLOR))
            state->hoverColor = params.hoverColor;
        if (params.Has(TAG_PARAM_TEXT))
            std::copy(params.text, params.text + TEXT_CHARS, state->anchorText);
        else
            state->anchorText[0] = 0;
        break;
    case TAG_B:
        state->textFlags |= 0x1;
        break;
    case TAG_U:
        state->textFlags |= 0x100;
        break;
    case TAG_S:
        state->textFlags |= 0x80;
        break;
    case TAG_C:
        state->textColor = params.Has(TAG_PARAM_VALUE) ? params.value : 0xffffffff;
        break;
    case TAG_FONT:
        state->textStyle = params.Has(TAG_PARAM_VALUE) ? int32_t(params.value) : -1;
        break;
    case TAG_INDENT:
    case TAG_LI:
        ++state->indentLevel;
        break;
    default:
        break;
    }
}

class Walk {
public:
    explicit Walk(const MarkupArgs& args) : m_args(args), m_scratch(S()), m_initial(args.rect), m_r(args.rect) {
        m_current = *args.baseState;
        m_scratch.stack.clear();
        m_scratch.states.clear();
    }

    void Run() {
        const char16_t* p = m_args.text;
        while (*p && !m_stop) {
            float h = LineHeight(m_current);
            if (m_stackChanged) {
                const MarkupState& next = Top();
                const float nextH = LineHeight(next);
                if (nextH != h)
                    NewLine(h);
                m_r.x0 += (float(next.indentLevel) - float(m_current.indentLevel)) * 3 * m_args.baseHeight;
                m_current = next;
                h = nextH;
                m_stackChanged = false;
            }
            m_step = {0, 0, 0, 0};
            if (m_quote || *p != u'<')
                p = TextRun(p, h);
            else
                p = ReadTag(p, h);
            if (IsValid(m_step) && m_args.boundsOut) {
                MathRect& out = *m_args.boundsOut;
                if (IsValid(out))
                    out = {std::min(out.x0, m_step.x0), std::min(out.y0, m_step.y0), std::max(out.x1, m_step.x1),
                           std::max(out.y1, m_step.y1)};
                else
                    out = m_step;
            }
        }
    }

private:
    float LineHeight(const MarkupState& state) const {
        return state.textStyle == -1 ? m_args.baseHeight : FrameTextStyleGetHeight(uint32_t(state.textStyle));
    }

    const MarkupState& Top() const {
        return m_scratch.states.empty() ? *m_args.baseState : m_scratch.states.back();
    }

    void NewLine(float h) {
        m_r.y1 += m_pen.y - h;
        m_pen = {0, 0};
    }

    const char16_t* TextRun(const char16_t* p, float h) {
        const float row = h + 2;
        uint32_t n = 0;
        if (m_quote) {
            while (n < m_quote && p[n])
                ++n;
        } else {
            while (p[n] && p[n] != u'<')
                ++n;
        }
        MathRect snippet = m_r;
        const float rows = (m_r.y1 - m_r.y0) / row;
        // Whole rows only; a rect with no room (or a hostile height) offers one row.
        const float k = rows > 0 && rows < 1e9f ? std::trunc(rows) : 0;
        snippet.y0 = m_r.y1 - (k + 1) * row;
        uint32_t count = n;
        m_args.snippetFunc(m_current, snippet, &m_pen, &m_step, &count, p, m_args.ctl);
        ASSERTMSG(count <= n, "outputSnippetCharCount <= idealSnippetCharCount");
        if (m_step.y0 + h <= m_r.y0 || count < n)
            ReleaseFloats(h);
        if (count) {
            m_laidOut = true;
            if (p[count - 1] == u'\n') {
                m_pen.x = 0;
                m_r.y1 -= row;
                m_step.y0 -= row;
            }
            // Quoted text stays quoted across wrapped pieces: only what was
            // laid out uses up the quote.
            if (m_quote)
                m_quote -= count;
        }
        if (count < n && (snippet.y0 <= m_initial.y0 || count == 0))
            m_stop = true;
        return p + count;
    }

    void ReleaseFloats(float h) {
        bool removed = false, flowed = false;
        auto kept = m_floats.begin();
        for (const FloatRegion& region : m_floats) {
            if (region.y0 >= m_r.y0) {
                removed = true;
                if (region.textFlow) {
                    flowed = true;
                    m_pen.x = 0;
                    if (m_r.x0 > region.x0)
                        m_r.x0 = m_initial.x0;
                    if (m_r.x1 < region.x1)
                        m_r.x1 = m_initial.x1;
                }
            } else {
                *kept++ = region;
            }
        }
        m_floats.erase(kept, m_floats.end());
        if (!removed)
            return;
        m_r.y0 = m_initial.y0;
        if (flowed) {
            m_r.y1 += m_pen.y - h - 2;
            m_pen.y = 0;
        }
        for (const FloatRegion& region : m_floats)
            m_r.y0 = std::max(m_r.y0, region.y0);
    }

    const char16_t* ReadTag(const char16_t* p, float h) {
        const char16_t* tagStart = p;
        uint32_t length;
        const uint32_t tag = MatchTag(p, &length);
        if (tag == TAGS) {
            MarkupLog(m_args.logErrors, u"CtlTextMl::Markup() ERROR: Invalid tag name detected. Context: \"%s\".",
                      p);
            while (*p && *p != u'>')
                ++p;
        } else {
            p += length;
        }
        TagParams& params = m_params;
        p = ConvertParamSeries(p, &params, m_args.logErrors);
        if (*p == u'>')
            ++p;
        if (tag == TAGS)
            return p;

        const uint32_t id = tag & ~(TAG_FLAG_OPEN | TAG_FLAG_CLOSE);
        if (tag & TAG_FLAG_CLOSE) {
            Close(id);
            return p;
        }
        if (tag & TAG_FLAG_OPEN) {
            Open(id, params, tagStart, h);
            return p;
        }
        switch (id) {
        case TAG_BR:
            NewLine(h);
            break;
        case TAG_BRX: {
            const float s = FrameSnapToPixels(1.5f * h);
            m_r.y1 += m_pen.y - s;
            m_pen = {0, 0};
            break;
        }
        case TAG_P:
            m_r.y1 += m_pen.y - 2 * h;
            m_pen = {0, 0};
            break;
        case TAG_QUOTE:
            m_quote = params.Has(TAG_PARAM_VALUE) ? params.value : 0xFFFFFFFF;
            break;
        case TAG_IMG:
            if (m_args.imageFunc)
                TagImage(params, tagStart, h);
            break;
        default:
            break;
        }
        return p;
    }

    void Open(uint32_t id, const TagParams& params, const char16_t* tagStart, float h) {
        if (m_scratch.stack.size() >= MAX_TAG_DEPTH) {
            if (!m_depthLogged) {
                MarkupLog(m_args.logErrors,
                          u"CtlTextMl::Markup() ERROR: Tags are nested too deeply; the tag is ignored. "
                          u"Context: \"%s\".",
                          tagStart);
                m_depthLogged = true;
            }
            return;
        }
        m_scratch.stack.push_back({id, params});
        MarkupState state = Top();
        Apply(&state, m_scratch.stack.back());
        m_scratch.states.push_back(state);
        m_stackChanged = true;
        if (id == TAG_LI) {
            NewLine(h);
            ShowBullet(params);
        }
    }

    void Close(uint32_t id) {
        auto& stack = m_scratch.stack;
        size_t i = stack.size();
        while (i > 0 && stack[i - 1].tag != id)
            --i;
        m_stackChanged = true;
        if (i == 0)
            return;
        --i;
        stack.erase(stack.begin() + ptrdiff_t(i));
        auto& states = m_scratch.states;
        states.pop_back();
        // Entries above the removed one are applied again on the style below it.
        for (size_t j = i; j < stack.size(); ++j) {
            MarkupState state = j ? states[j - 1] : *m_args.baseState;
            Apply(&state, stack[j]);
            states[j] = state;
        }
    }

    MathVec2 ClampToControl(MathVec2 size) const {
        const float w = std::max(m_initial.x1 - m_initial.x0, 1.0f);
        const float h = std::max(m_initial.y1 - m_initial.y0, 1.0f);
        return {std::min(size.x, w), std::min(size.y, h)};
    }

    void ShowBullet(const TagParams& params) {
        const Bullet& bullet = TheBullet();
        if (!m_args.imageFunc || !bullet.material)
            return;
        const MathVec2 b = ClampToControl(params.Has(TAG_PARAM_SIZE) ? params.size : bullet.size);
        if (!(b.x > 0 && b.y > 0))
            return;  // an empty bullet shows nothing
        const float h0 = m_args.baseHeight;
        const MathVec2 pos = {m_r.x0 + 3 * h0 - 0.5f * h0 - b.x + bullet.offset.x, m_r.y1 - b.y + bullet.offset.y};
        m_args.imageFunc(m_current, bullet.material, pos, b, bullet.artSize, bullet.viewPos, bullet.size,
                         m_args.ctl);
    }

    void TagImage(const TagParams& params, const char16_t* tagStart, float h) {
        const bool log = m_args.logErrors;
        if (m_laidOut)
            m_r.y1 += m_pen.y - (h + 2);
        m_pen = {0, 0};
        MathRect pic = m_r;

        if (params.Has(TAG_PARAM_VIEW_SIZE) && !params.Has(TAG_PARAM_ART_SIZE))
            MarkupLog(log,
                      u"CtlTextMl::MarkupTagImage() WARNING: It does not make sense to specify a view size without "
                      u"also specifying the artwork size. Context: \"%s\".",
                      tagStart);
        const bool hasIndex = params.Has(TAG_PARAM_VALUE);
        const bool hasFile = params.Has(TAG_PARAM_FILE_ID);
        if (hasIndex && hasFile)
            MarkupLog(log,
                      u"CtlTextMl::MarkupTagImage() WARNING: It does not make sense to specify both an image index "
                      u"and a file ID. Only one will be used. Context: \"%s\".",
                      tagStart);

        HGrMaterial material = nullptr;
        bool owned = false;
        if (hasIndex) {
            const uint32_t count = m_args.imageCount;
            if (params.value >= count) {
                MarkupLog(log,
                          u"CtlTextMl::MarkupTagImage() ERROR: The image index of an image tag is %u, but only %u "
                          u"image filenames have been specified (max image index = %u). Context: \"%s\".",
                          params.value, count, count ? count - 1 : 0, tagStart);
                return;
            }
            material = m_args.images[params.value];
        } else if (hasFile) {
            const PictureResult result =
                params.fileId ? g_pictureSource(params.fileId, &material) : PICTURE_MISSING;
            if (result == PICTURE_MISSING) {
                MarkupLog(log,
                          u"CtlTextMl::MarkupTagImage() ERROR: The image file specified using file ID %u does not "
                          u"exist in this client's archive. Context: \"%s\".",
                          params.fileId, tagStart);
                return;
            }
            if (result != PICTURE_OK) {
                MarkupLog(log,
                          u"CtlTextMl::MarkupTagImage() ERROR: The file specified using file ID %u is not a "
                          u"picture. Context: \"%s\".",
                          params.fileId, tagStart);
                return;
            }
            owned = true;
        } else {
            MarkupLog(log,
                      u"CtlTextMl::MarkupTagImage() ERROR: Either the image index or file ID of an image tag must "
                      u"be specified. Examples: \"img=3\" or \"img fileId=1337\". Context: \"%s\".",
                      tagStart);
            return;
        }
        PlaceImage(params, tagStart, material, &pic);
        if (owned && material)
            GrMaterialClose(material);
    }

    void PlaceImage(const TagParams& params, const char16_t* tagStart, HGrMaterial material, MathRect* pic) {
        const bool log = m_args.logErrors;
        if (!params.Has(TAG_PARAM_SIZE)) {
            MarkupLog(log,
                      u"CtlTextMl::MarkupTagImage() ERROR: The placement size of an image tag must be specified. "
                      u"Example: \"size=(32,32)\" Context: \"%s\".",
                      tagStart);
            return;
        }
        const MathVec2 given = params.size;
        const uint32_t halign = params.Has(TAG_PARAM_HALIGN) ? params.halign : HALIGN_LEFT;
        const MathVec2 artSize = params.Has(TAG_PARAM_ART_SIZE) ? params.artSize : given;
        const MathVec2 viewPos = params.Has(TAG_PARAM_VIEW_POS) ? params.viewPos : MathVec2{0, 0};
        const MathVec2 viewSize = params.Has(TAG_PARAM_VIEW_SIZE) ? params.viewSize : given;
        if (!(given.x > 0 && given.y > 0 && artSize.x > 0 && artSize.y > 0 && viewSize.x > 0 && viewSize.y > 0)) {
            MarkupLog(log,
                      u"CtlTextMl::MarkupTagImage() ERROR: All size parameters must have dimensions greater than "
                      u"zero. Context: \"%s\".",
                      tagStart);
            return;
        }
        // A picture never takes more room than the control has.
        const MathVec2 size = ClampToControl(given);
        MathRect& p = *pic;
        const float y = m_pen.y + p.y1 - size.y;
        float x = p.x0;
        if (halign == HALIGN_RIGHT)
            x = p.x1 - size.x;
        else if (halign == HALIGN_CENTER)
            x = (p.x0 + p.x1) / 2 - size.x / 2;
        m_args.imageFunc(m_current, material, {x, y}, size, artSize, viewPos, viewSize, m_args.ctl);
        m_step = {x, y, x + size.x, y + size.y};

        if (halign == HALIGN_CENTER) {
            p.y1 -= size.y;
            p.x0 = p.x1 = 0;
        } else {
            if (halign == HALIGN_RIGHT)
                p.x1 -= size.x;
            else
                p.x0 += size.x;
            p.y0 = p.y1 - size.y;
            if (params.Has(TAG_PARAM_CONSUME_V) && params.consumeV)
                p.y1 -= size.y;
        }
        if (IsValid(p)) {
            const float y0 = std::max(m_r.y0, p.y0);
            m_r = p;
            m_r.y0 = y0;
            m_floats.push_back({params.Has(TAG_PARAM_TEXT_FLOW) ? params.textFlow : 1u, m_step.x0, m_step.y0,
                                m_step.x1, m_step.y1});
        } else {
            m_r.y1 = p.y1;
        }
    }

    const MarkupArgs& m_args;
    Scratch& m_scratch;
    const MathRect m_initial;
    MathRect m_r;
    MathVec2 m_pen = {0, 0};
    MathRect m_step = {0, 0, 0, 0};
    MarkupState m_current;
    TagParams m_params = {};
    std::vector<FloatRegion> m_floats;
    uint32_t m_quote = 0;
    bool m_stackChanged = false;
    bool m_laidOut = false;
    bool m_stop = false;
    bool m_depthLogged = false;
};

}  // namespace

void Markup(const MarkupArgs& args) {
    ASSERT(args.baseState);
    ASSERT(args.snippetFunc);
    if (args.boundsOut)
        *args.boundsOut = {0, 0, 0, 0};
    if (!args.text)
        return;
    Scratch& scratch = S();
    ASSERTMSG(!scratch.inPass, "a markup pass started inside another");
    scratch.inPass = true;
    Walk(args).Run();
    scratch.inPass = false;
}

void SetPictureSource(PictureSourceFunc func) {
    g_pictureSource = func ? func : ArchivePictureSource;
}

}  // namespace CtlTextMl

void CtlTextMlSetBulletMaterial(HGrMaterial material, MathVec2 artSize, MathVec2 viewPos, MathVec2 size,
                                MathVec2 offset) {
    CtlTextMl::Bullet& bullet = CtlTextMl::TheBullet();
    if (bullet.material)
        GrMaterialClose(bullet.material);
    bullet = {material, artSize, viewPos, size, offset};
}

void CtlTextMlSetBullet(const char16_t fileName[], MathVec2 artSize, MathVec2 viewPos, MathVec2 size,
                        MathVec2 offset) {
    HGrMaterial material = nullptr;
    if (fileName) {
        const HGrTexture texture = GrTextureCreateFromFile(fileName, 0x30);
        const uint32_t texOp = 7;
        const uint32_t layerFlags = 0x12;
        material = GrMaterialCreate(1, &texture, &texOp, &layerFlags, nullptr, nullptr, 0x20003e0, 0);
        GrTextureClose(texture);
    }
    CtlTextMlSetBulletMaterial(material, artSize, viewPos, size, offset);
}
