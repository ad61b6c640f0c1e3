// The template store: the player's skill and equipment templates as text
// files under the user data folder ("Templates/Skills", "Templates/Equipment"),
// one template code per file, given to the templates windows as numbered
// records to list, read, save, rename and delete. Part of the account
// context; runs on the game thread. Changes are announced through the
// store's broadcast function.
//
// Template files are outside input: a file that is not a valid code reads as
// "invalid code" with a log line and never harms the store.
#pragma once

#include "Game/Account/AcctTemplate.h"

#include <cstdint>
#include <memory>
#include <string>

constexpr unsigned ACCOUNT_TEMPLATE_STORES = 1;
constexpr unsigned ACCOUNT_TEMPLATE_STORE_LOCAL = 0;
constexpr unsigned ACCOUNT_TEMPLATE_NAME_CHARS = 260;  // terminator included
// Larger files cannot hold a template; they are refused unread.
constexpr unsigned ACCOUNT_TEMPLATE_FILE_MAX_BYTES = 4096;

enum : uint32_t {
    ACCOUNT_TEMPLATE_MSG_ADDED = 0x10000002,    // {template id}
    ACCOUNT_TEMPLATE_MSG_REMOVED = 0x10000003,  // {template id}
    ACCOUNT_TEMPLATE_MSG_LOADED = 0x10000004,   // {type}
    ACCOUNT_TEMPLATE_MSG_CHANGED = 0x10000005,  // {template id}
};
enum : unsigned {
    ACCOUNT_TEMPLATE_STATE_NOT_LOADED = 0,
    ACCOUNT_TEMPLATE_STATE_LOADING = 1,
    ACCOUNT_TEMPLATE_STATE_LOADED = 2,
};

using AcctCliTemplateBroadcast = void (*)(uint32_t message, uint32_t value, void* context);

struct AcctCliTemplateStore;
struct AcctCliTemplateStoreDelete {
    void operator()(AcctCliTemplateStore* store) const;
};
using AcctCliTemplateStorePtr = std::unique_ptr<AcctCliTemplateStore, AcctCliTemplateStoreDelete>;

// A store over the user data folder (with or without a trailing separator).
AcctCliTemplateStorePtr AccountCliTemplateCreate(const char16_t userDataFolder[], AcctCliTemplateBroadcast broadcast,
                                                 void* context);
// Forgets every template of both types (with their broadcasts) and frees the store.
void AccountCliTemplateDestroy(AcctCliTemplateStorePtr store);

// Name cleaning: leading blanks and then dots dropped, every character below
// 32 and every one of . * : / < > | " ? dropped, trailing blanks removed; the
// backslash stays and names subfolders. Returns the length (0: an invalid
// name).
unsigned AccountCliTemplateCleanName(char16_t dst[], const char16_t src[], unsigned destChars);

// The file of a template name below a type's folder (given with its
// trailing "/"): the name cleaned, its "\" as "/", ".txt" added. Empty when
// the name cleans to nothing. Cleaning drops every dot, so no component of
// the result climbs out of the folder.
std::u16string AccountCliTemplateFilePath(const std::u16string& typeFolder, const char16_t name[]);

void AccountCliTemplateLoad(AcctCliTemplateStore* store, unsigned type);
bool AccountCliTemplateIsReady(const AcctCliTemplateStore* store, unsigned type);
void AccountCliTemplateUnload(AcctCliTemplateStore* store, unsigned type);
void AccountCliTemplateGetFolder(const AcctCliTemplateStore* store, unsigned type, char16_t path[],
                                 unsigned chars);

// Start with *id 0; true with the next id, false and 0 at the end.
bool AccountCliTemplateDirEnum(const AcctCliTemplateStore* store, unsigned type, const char16_t filterPath[],
                               uint32_t* dirId);
bool AccountCliTemplateEnumInDir(const AcctCliTemplateStore* store, unsigned type, const char16_t filterPath[],
                                 uint32_t* templateId);
// Null for an unknown id.
const char16_t* AccountCliTemplateDirGetPath(const AcctCliTemplateStore* store, uint32_t dirId);
const char16_t* AccountCliTemplateGetName(const AcctCliTemplateStore* store, uint32_t templateId);
const char16_t* AccountCliTemplateGetFullName(const AcctCliTemplateStore* store, uint32_t templateId);
unsigned AccountCliTemplateGetStore(const AcctCliTemplateStore* store, uint32_t templateId);
unsigned AccountCliTemplateGetType(const AcctCliTemplateStore* store, uint32_t templateId);
// True when the id is a template of the store.
bool AccountCliTemplateIsValid(const AcctCliTemplateStore* store, uint32_t templateId);

bool AccountCliTemplateGetSkill(AcctCliTemplateStore* store, uint32_t templateId, AcctTemplateSkill* data,
                                unsigned* error);
bool AccountCliTemplateGetEquip(AcctCliTemplateStore* store, uint32_t templateId, AcctTemplateEquip* data,
                                unsigned* error);
// Saves (overwriting an existing file); *templateId (optional) gets the record.
bool AccountCliTemplateSaveSkill(AcctCliTemplateStore* store, unsigned storeId, const char16_t name[],
                                 const AcctTemplateSkill& data, unsigned* error, uint32_t* templateId = nullptr);
bool AccountCliTemplateSaveEquip(AcctCliTemplateStore* store, unsigned storeId, const char16_t name[],
                                 const AcctTemplateEquip& data, unsigned* error, uint32_t* templateId = nullptr);
bool AccountCliTemplateRename(AcctCliTemplateStore* store, uint32_t templateId, const char16_t newName[],
                              unsigned* error);
bool AccountCliTemplateDelete(AcctCliTemplateStore* store, uint32_t templateId, unsigned* error);
