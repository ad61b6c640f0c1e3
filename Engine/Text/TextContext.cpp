// The text context in property slot 6 and the thread's pool of text
// buffers, which keeps the encoding operations free of allocation once a
// frame's worth of buffers exists.
#include "Engine/Text/TextContext.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Prop.h"

namespace {

uintptr_t TextContextCreate() {
    return reinterpret_cast<uintptr_t>(new TextContext);
}

void TextContextFree(uintptr_t value) {
    delete reinterpret_cast<TextContext*>(value);
}

const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_TEXT, TextContextCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_TEXT, TextContextFree);

void FreeBuffers(TList<TextPoolBuffer>* list) {
    while (TextPoolBuffer* buffer = list->Head()) {
        list->Unlink(buffer);
        delete buffer;
    }
}

}  // namespace

TextContext::TextContext()
    : handedOut(LINK_OFFSET(TextPoolBuffer, link)), freeList(LINK_OFFSET(TextPoolBuffer, link)) {}

TextContext::~TextContext() {
    FreeBuffers(&handedOut);
    FreeBuffers(&freeList);
}

TextContext* TextGetContext() {
    auto* context = reinterpret_cast<TextContext*>(PropGet(PROP_SLOT_TEXT));
    if (!context) {
        // Threads running on the default property context get theirs on
        // first use; it is freed with the default context at exit.
        ASSERTMSG(PropContextGet() != PROP_CONTEXT_NONE, "context");
        context = new TextContext;
        PropSet(PROP_SLOT_TEXT, reinterpret_cast<uintptr_t>(context));
    }
    return context;
}

TArray<TextWord>* TextPoolTake() {
    TextContext* context = TextGetContext();
    TextPoolBuffer* buffer = context->freeList.Head();
    if (buffer) {
        --context->m_freeCount;
    } else {
        buffer = new TextPoolBuffer;
    }
    context->handedOut.LinkTail(buffer);
    ++context->handedOutCount;
    buffer->words.ShrinkCount(0);
    return &buffer->words;
}

void TextRecycleBuffers() {
    TextContext* context = TextGetContext();
    context->freeList.ListSplice(&context->handedOut, nullptr, nullptr, LIST_LINK_BEFORE, nullptr);
    context->m_freeCount += context->handedOutCount;
    context->handedOutCount = 0;
    while (context->m_freeCount > TEXT_FREE_BUFFERS) {
        TextPoolBuffer* buffer = context->freeList.Head();
        context->freeList.Unlink(buffer);
        delete buffer;
        --context->m_freeCount;
    }
}

void TextSetStringCount(uint32_t count, const uint32_t* securedBits) {
    TextContext* context = TextGetContext();
    ASSERTMSG(!context->strCount || (context->strCount == count), "!context->strCount || (context->strCount == count)");
    context->strCount = count;
    context->securedBits = securedBits;
}
