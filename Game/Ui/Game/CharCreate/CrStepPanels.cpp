/*
 * Builds the step bar and the chapter, profession and sex card panels of the creation screen. Each
 * panel receives the address of one shared CrContext when it is created, and a click or a pick is
 * written to that context through its functions. The step bar and the profession panel also listen
 * for the context's messages and refresh themselves from its current values. No panel owns the
 * context, so it has to outlive them all.
 */
#include "Game/Ui/Game/CharCreate/CrStepPanels.h"

#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstChar.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"
#include "Game/Ui/Game/CharCreate/CrPanels.h"
#include "Game/Ui/Game/CharCreate/CrPregameMsg.h"
#include "Game/Ui/PreGame/UiCardSelect.h"

namespace {

// Raised by a card panel to end its step; the screen treats 7 as an acceptance.
constexpr uint32_t NOTIFY_ADVANCE = 7;
// The same number as NOTIFY_ADVANCE, but this one goes from a marker to the step bar.
constexpr uint32_t MARKER_NOTIFY_CLICK = 7;
constexpr uint32_t kLabelStyle = 8;
constexpr uint32_t kCardTextStyle = 9;
constexpr uint32_t kLabelColor = 0xFFFFEAB8;
constexpr float kMarkerSize = 32.0f;
constexpr uint32_t kMarkerColor = 0xFF6E6450;
constexpr uint32_t kMarkerDoneColor = 0xFFC8A050;
constexpr uint32_t kMarkerHighlightColor = 0x60FFEAB8;
// Languages whose profession card labels leave out the name, so the panel
// shows it above the cards.
constexpr unsigned kNameShownLanguages[] = {1, 6, 7, 8};

// The message data points at the create parameter, and that word holds the context's address,
// hence the read before the cast. A null at either level asserts.
CrContext* ContextOf(void* data) {
    ASSERTMSG(data, "msg.createParam");
    const uintptr_t address = *static_cast<uintptr_t*>(data);
    ASSERTMSG(address, "msg.createParam");
    return reinterpret_cast<CrContext*>(address);
}

// The code is the child code under which the owning panel later finds the text again.
FrameId MakeText(FrameId parent, uint32_t styles, uint32_t code, const char16_t* name) {
    const FrameId text = FrameCreate(parent, styles, code, CtlTextProc, 0, name);
    FrameSetTextStyle(text, kLabelStyle);
    return text;
}

// A step marker: a square, filled for the steps already taken, and for the
// current step a highlight with the step's name beside it.
class CrMarker : public UiCtlInstance {
public:
    void OnCreate(void* data) override {
        // Here the create parameter is the step number itself, not an address as it is for the
        // panels.
        m_ownStep = static_cast<uint32_t>(*static_cast<uintptr_t*>(data));
        ASSERTMSG(m_ownStep < CREATE_STATES, "createParam.state < CREATE_STATES");
        m_label = FrameCreate(m_frameId, CTLTEXT_STYLE_SINGLE_LINE | CTLTEXT_STYLE_VCENTER, 0, CtlTextProc, 0,
                              u"Label");
        FrameSetTextStyle(m_label, kLabelStyle);
        CtlTextSetColor(m_label, kLabelColor);
        CtlTextSetCodedText(m_label, TextEncodeId(CrStepMarkerTextId(m_ownStep)));
        // The label stays hidden until a step message makes this marker the current one.
        FrameShow(m_label, false);
    }

    void OnMouseDown(void*) override {
        // A marker inside a disabled parent must not change the step. The bar goes by the marker's
        // child code, which equals m_ownStep.
        if (FrameIsEnabledInTree(m_frameId))
            FrameNotify(m_frameId, MARKER_NOTIFY_CLICK, m_ownStep, nullptr);
    }

    void OnMeasure(void* data) override {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        // Only the current marker asks for room for its label. With a text 50 wide it wants 32 +
        // 50 + 8 = 90, the others 32.
        rec->desired[0] = kMarkerSize + (IsCurrent() ? LabelWidth() : 0);
        rec->desired[1] = kMarkerSize;
    }

    void OnLayout(void* data) override {
        const auto& rec = *static_cast<const FrameLayoutRec*>(data);
        // The label gets what is left to the right of the square, which is nothing when the marker
        // is only 32 wide.
        FrameSetRect(m_label, {kMarkerSize, 0}, {rec.clientWidth - kMarkerSize, rec.clientHeight});
    }

    void OnPaintNonclient(void* data) override {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (!(rec->layers & 1))
            return;
        if (IsCurrent())
            FrameAddSolidModel(m_frameId, {0, 0, rec->width, rec->height}, kMarkerHighlightColor, 0, nullptr);
        const float inset = 8.0f;
        // With step 3 current, markers 0 to 2 are drawn as done. The range check matters because a
        // current value past the last step would otherwise mark every step as done.
        const uint32_t color = m_current < CREATE_STATES && m_ownStep < m_current ? kMarkerDoneColor : kMarkerColor;
        // The inset of 8 leaves a square from 8 to 24 on both axes.
        FrameAddSolidModel(m_frameId, {inset, inset, kMarkerSize - inset, kMarkerSize - inset}, color, 0, nullptr);
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t* result) override {
        if (hdr.msgId != CR_MARKER_MSG_SET_STEP)
            return false;
        // The step travels in the pointer value itself; data must not be dereferenced.
        const uint32_t step = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
        // The bar sends the step to all markers at each update, so an unchanged one returns
        // without a new paint or layout.
        if (step != m_current) {
            m_current = step;
            FrameShow(m_label, IsCurrent());
            FrameInvalidate(m_frameId);
            // Showing or hiding the label changes the measured width, so a repaint alone would
            // leave the old size.
            FrameInvalidateLayout(m_frameId);
        }
        *result = 1;
        return true;
    }

    bool IsCurrent() const { return m_current == m_ownStep; }
    float LabelWidth() const { return FrameMeasureUnconstrained(m_label).x + 8.0f; }

    uint32_t m_ownStep = 0;
    // No marker is current before the first step message, so that message always counts as a
    // change for a real step.
    uint32_t m_current = CR_STATE_NONE;
    FrameId m_label = 0;
};

int32_t CrMarkerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrMarker>(hdr, data, out);
}

// The step bar: one marker a step, centred in a row; a click on a marker
// jumps to its step; the pre-game camera follows the step.
class CrStateBar : public UiCtlInstance {
public:
    void OnCreate(void* data) override {
        m_ctx = ContextOf(data);
        for (uint32_t i = 0; i < CREATE_STATES; ++i) {
            // The child code and the create parameter are both the step number. Layout, updates
            // and clicks rely on that match.
            const FrameId marker = FrameCreate(m_frameId, FRAME_STYLE_PARENT_LAYOUT, i, CrMarkerProc, i, nullptr);
            FrameSetTextStyle(marker, kLabelStyle);
        }
        // Has to follow the loop, since it sends the step to the markers just created.
        Update();
        FrameRegisterMsg(m_frameId, CR_MSG_STATE);
        FrameRegisterMsg(m_frameId, CR_MSG_PROFESSION);
        FrameRegisterMsg(m_frameId, FRAME_MSG_PREPARE);
        FrameSetLayer(m_frameId, 1);
    }

    void OnNotify(void* data) override {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        // Only clicks from the bar's own markers count, and the code must be a real step before it
        // goes to the context.
        if (n.notifyId != MARKER_NOTIFY_CLICK || FrameGetParent(n.childFrameId) != m_frameId ||
            n.childCode >= CREATE_STATES)
            return;
        CrContextSetState(m_ctx, n.childCode);
        Update();
    }

    void OnLayout(void* data) override {
        const auto& rec = *static_cast<const FrameLayoutRec*>(data);
        // The widths are measured in a first pass because centring needs their sum. With a client
        // width of 400, five markers of 32 and a current one of 90, the total is 250 and the row
        // starts at x = 75. A row wider than the client starts at a negative x and overhangs
        // equally on both sides.
        float sizes[CREATE_STATES];
        float total = 0;
        for (uint32_t i = 0; i < CREATE_STATES; ++i) {
            sizes[i] = FrameMeasureUnconstrained(FrameGetChild(m_frameId, i)).x;
            total += sizes[i];
        }
        float x = (rec.clientWidth - total) / 2;
        for (uint32_t i = 0; i < CREATE_STATES; ++i) {
            FrameSetRect(FrameGetChild(m_frameId, i), {x, (rec.clientHeight - kMarkerSize) / 2},
                         {sizes[i], kMarkerSize});
            x += sizes[i];
        }
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void*, void*, int32_t*) override {
        if (hdr.msgId == CR_MSG_STATE || hdr.msgId == CR_MSG_PROFESSION)
            Update();
        return false;
    }

    void Update() {
        const uint32_t step = m_ctx->state;
        // A step outside the range leaves the markers as they were; only the camera is updated
        // then.
        if (step < CREATE_STATES) {
            for (uint32_t i = 0; i < CREATE_STATES; ++i)
                FrameSend(FrameGetChild(m_frameId, i), CR_MARKER_MSG_SET_STEP,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(step)), nullptr);
            FrameInvalidateLayout(m_frameId);
        }
        // CrStepBarCamera gets m_reached by pointer, and the flag persists between updates.
        // Outside the steps it decides between camera 3 and camera 0.
        uint32_t camera = step < CREATE_STATES ? CrStepBarCamera(step, &m_reached) : (m_reached ? 3 : 0);
        // The camera number is passed as the address of a local, so it is valid only during this
        // call.
        CrPregameSend(m_ctx->pregameFrame, CR_PREGAME_MSG_CAMERA, &camera, nullptr);
    }

    CrContext* m_ctx = nullptr;
    bool m_reached = false;
};

// What the three card panels share: the card row (child 0) made anew from
// a list of cards, and the pick notifications.
class CrCardPanel : public UiCtlInstance {
public:
    struct Card {
        uint32_t pictureFile;  // 0: none
        float texRect[4];
        uint32_t labelTextId;
    };

    // Non-null data means the panel is being shown, which restarts the cards' fade. Hiding does
    // nothing, and the row may not exist yet.
    void OnShow(void* data) override {
        if (data && FrameGetChild(m_frameId, CR_CARD_PANEL_ROW))
            FrameSend(FrameGetChild(m_frameId, CR_CARD_PANEL_ROW), UI_CARD_SELECT_MSG_RESTART_FADE, nullptr, nullptr);
    }

    void OnNotify(void* data) override {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        if (n.childCode != CR_CARD_PANEL_ROW || FrameGetParent(n.childFrameId) != m_frameId)
            return;
        if (n.notifyId != UI_CARD_SELECT_NOTIFY_SELECT || !n.param)
            return;
        // Copied, so the pick stays valid whatever OnPicked does to the row it came from.
        const auto pick = *reinterpret_cast<const UiCardSelectNotifyRec*>(n.param);
        // OnPicked may use the index directly on a list, so it has to be checked here.
        if (pick.index >= m_cardCount)
            return;
        // The choice reaches the context first, so it is already made if a double click then ends
        // the step.
        OnPicked(pick.index);
        // A double click on a card also ends the step.
        if (pick.value && FrameIsValid(m_frameId))
            FrameNotify(m_frameId, NOTIFY_ADVANCE, 0, nullptr);
    }

    virtual void OnPicked(unsigned card) = 0;

    void BuildRow(const UiCardSelectParams& param, const std::vector<Card>& cards, unsigned selected) {
        // The new row takes the same child code, so the old one has to go first.
        if (const FrameId old = FrameGetChild(m_frameId, CR_CARD_PANEL_ROW))
            FrameDestroy(old);
        // The row receives the address of the caller's local parameters, so they must not be
        // needed once BuildRow's caller returns.
        const FrameId row = FrameCreate(m_frameId, FRAME_STYLE_FILL_PARENT, CR_CARD_PANEL_ROW, UiCardSelectProc,
                                        reinterpret_cast<uintptr_t>(&param), u"Cards");
        FrameSetTextStyle(row, kCardTextStyle);
        // Must match the row just built, because picks are checked against it.
        m_cardCount = cards.size();
        for (uint32_t i = 0; i < cards.size(); ++i) {
            HGrMaterial material = nullptr;
            if (cards[i].pictureFile) {
                char16_t path[32];
                FileIdToPath(cards[i].pictureFile, path);
                material = UiCardSelectMakeMaterial(path, 0);
            }
            UiCardSelectAdd(row, true, material, cards[i].texRect);
            // The handle made for this card is closed once the card has been added; a card without
            // a picture has none to close.
            if (material)
                GrMaterialClose(material);
            UiCardSelectSetText(row, i, TextEncodeId(cards[i].labelTextId), false);
        }
        // Set last, when the card with this index exists.
        UiCardSelectSetSelected(row, static_cast<int32_t>(selected));
    }

    CrContext* m_ctx = nullptr;
    size_t m_cardCount = 0;
};

class CrChapterPanel : public CrCardPanel {
public:
    void OnCreate(void* data) override {
        m_ctx = ContextOf(data);
        const UiCardSelectParams param{0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 5};
        std::vector<Card> cards;
        // Chapters count from 1 and cards from 0, hence the subtraction for the selection and the
        // addition in OnPicked.
        for (uint32_t chapter = 1; chapter <= 3; ++chapter)
            cards.push_back({CrChapterPictureFile(chapter), {0, 0, 1, 1}, CrChapterCardTextId(chapter)});
        BuildRow(param, cards, CR_FIRST_CHAPTER_SHOWN - 1);
        // Makes the context agree with the selected card. Setting a chapter can start a profession
        // request, so creating this panel may do so too.
        CrContextSetChapter(m_ctx, CR_FIRST_CHAPTER_SHOWN);
    }

    void OnPicked(unsigned card) override { CrContextSetChapter(m_ctx, card + 1); }
};

class CrProfessionPanel : public CrCardPanel {
public:
    void OnCreate(void* data) override {
        m_ctx = ContextOf(data);
        const FrameId description =
            FrameCreate(m_frameId, 0x24100, CR_PROFESSION_DESCRIPTION, CtlTextProc, 0, u"Description");
        FrameSubclass(description, UiCtlTipProc, 0);
        const FrameId name = MakeText(m_frameId, 0x24000, CR_PROFESSION_NAME, u"Name");
        FrameSubclass(name, UiCtlTipProc, 0);
        BuildCards();
        UpdateTexts();
        // Applied once the children exist, and before the name's visibility is set, so that the
        // language rule has the last word.
        FrameApplyForm(m_frameId, u"CharCreate-Profession");
        ShowNameForLanguage();
        for (uint32_t msg : {CR_MSG_CHAPTER, CR_MSG_PROFESSION, CR_MSG_SEX})
            FrameRegisterMsg(m_frameId, msg);
        FrameRegisterMsg(m_frameId, FRAME_MSG_TEXT_RELOAD);
    }

    // A text reload can come with another language, so the name's visibility is decided again.
    void OnTextReload(void*) override { ShowNameForLanguage(); }

    void OnLayout(void* data) override {
        const auto& rec = *static_cast<const FrameLayoutRec*>(data);
        const FrameId description = FrameGetChild(m_frameId, CR_PROFESSION_DESCRIPTION);
        // The text may take at most half the client width. It is then centred with its lower edge
        // 68 above the bottom: in an 800 by 600 client, a size of 300 by 40 lands at x = 250, y =
        // 492.
        const MathVec2 size = FrameMeasure(description, {rec.clientWidth / 2, rec.clientHeight});
        FrameSetRect(description, {(rec.clientWidth - size.x) / 2, rec.clientHeight - 68 - size.y}, size);
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void*, void*, int32_t*) override {
        // The card list is made from the context, so a new chapter or sex rebuilds the row. A new
        // profession changes only the texts.
        if (hdr.msgId == CR_MSG_CHAPTER || hdr.msgId == CR_MSG_SEX)
            BuildCards();
        if (hdr.msgId == CR_MSG_PROFESSION)
            UpdateTexts();
        return false;
    }

    // This only asks for the profession; the texts follow when CR_MSG_PROFESSION arrives. The
    // index is in range because OnNotify checked it against the card count.
    void OnPicked(unsigned card) override { CrContextRequestProfession(m_ctx, m_professions[card]); }

    void BuildCards() {
        // Replaced together with the row, so that card i and m_professions[i] stay the same
        // profession.
        m_professions = CrProfessionCards(*m_ctx);
        const UiCardSelectParams param{0.333f, 1.3f, 0.0f, 0.989f, 1.0f, m_ctx->chapter == 1 ? 8u : 10u};
        std::vector<Card> cards;
        // Card 0 stays selected when the shown profession is not in the list.
        unsigned selected = 0;
        // The card of the profession the character has (or is about to
        // have) is the one selected.
        const uint32_t shown =
            m_ctx->pendingProfession != CR_PROFESSION_NONE ? m_ctx->pendingProfession : m_ctx->profession;
        for (size_t i = 0; i < m_professions.size(); ++i) {
            cards.push_back({CrProfessionPictureFile(m_professions[i]), {0, 0, 0.898f, 0.877f},
                             CrProfessionCardTextId(m_professions[i])});
            if (m_professions[i] == shown)
                selected = static_cast<unsigned>(i);
        }
        BuildRow(param, cards, selected);
    }

    void UpdateTexts() {
        // Uses the current profession, not the pending one, so the texts can trail the selected
        // card while a request is outstanding.
        const uint32_t nameId = ConstCharGetProfessionTextId(m_ctx->profession);
        CtlTextSetCodedText(FrameGetChild(m_frameId, CR_PROFESSION_NAME), TextEncodeId(nameId));
        const uint32_t descriptionId = CrProfessionDescriptionTextId(m_ctx->profession);
        // An id of 0 leaves the previous description standing.
        if (descriptionId) {
            // The profession's name is encoded into this buffer and then nested in the
            // description, so the buffer must stay alive until TextEncode has run.
            TextBuffer name;
            const TextCodedString coded = TextEncodeIdTo(&name, nameId);
            CtlTextSetCodedText(FrameGetChild(m_frameId, CR_PROFESSION_DESCRIPTION),
                                TextEncode(descriptionId, {TextParam::Coded(TEXT_PARAM_CODED1, coded)}));
        }
    }

    void ShowNameForLanguage() {
        bool shown = false;
        for (unsigned language : kNameShownLanguages)
            shown = shown || TextGetLanguage() == language;
        FrameShow(FrameGetChild(m_frameId, CR_PROFESSION_NAME), shown);
    }

    std::vector<uint32_t> m_professions;
};

// The sex panel: two cards, one a sex, each with its still picture (the
// live previews drawn into render targets are not built yet).
class CrSexPanel : public CrCardPanel {
public:
    void OnCreate(void* data) override {
        m_ctx = ContextOf(data);
        const UiCardSelectParams param{0.4f, 0.8f, -0.2f, 0.0f, 1.0f, 4};
        // The card index is the sex itself, so selection and pick need no conversion.
        const std::vector<Card> cards = {{CrSexPictureFile(0), {0, 0, 1, 1}, CrSexCardTextId(0)},
                                         {CrSexPictureFile(1), {0, 0, 1, 1}, CrSexCardTextId(1)}};
        // The row opens on the sex already in the context; unlike the chapter panel, this one
        // writes nothing back on creation.
        BuildRow(param, cards, m_ctx->sex);
    }

    void OnPicked(unsigned card) override { CrContextSetSex(m_ctx, card); }
};

}  // namespace

int32_t CrStateBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrStateBar>(hdr, data, out);
}

int32_t CrChapterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrChapterPanel>(hdr, data, out);
}

int32_t CrProfessionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrProfessionPanel>(hdr, data, out);
}

int32_t CrSexProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrSexPanel>(hdr, data, out);
}
