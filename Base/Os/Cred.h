// The remembered login: the player's account name and password, kept by the
// desktop's secret store under the product's name and never written in the
// clear. Each operation reports its outcome through the caller's callback;
// when no secret store is reachable the login is simply not remembered.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstddef>
#include <cstdint>

struct OsCredential {
    const char16_t* userName;
    const char16_t* password;
};

using OsCredReadCallback = void (*)(const OsCredential* credential, void* context);
using OsCredResultCallback = void (*)(unsigned success, void* context);

// The callback gets 1 when a credential was deleted.
void OsCredDelete(OsCredResultCallback callback, void* context);
// The callback gets the credential, or null when there is none (or its secret
// is empty or not whole UTF-16). The password is wiped after the callback:
// copy what must outlive it.
void OsCredRead(OsCredReadCallback callback, void* context);
void OsCredWrite(const char16_t userName[], const char16_t password[], OsCredResultCallback callback,
                 void* context);

// A secret store: generic credentials by target name, each a user name and a
// secret blob.
class IOsCredStore {
public:
    virtual ~IOsCredStore() = default;
    virtual bool Write(const char16_t target[], const char16_t userName[], const uint8_t blob[],
                       size_t bytes) = 0;
    // False when there is no credential or the store cannot be reached. The
    // caller wipes the blob.
    virtual bool Read(const char16_t target[], TArray<char16_t>* userName, TArray<uint8_t>* blob) = 0;
    virtual bool Delete(const char16_t target[]) = 0;
};

// The desktop's Secret Service.
IOsCredStore* OsCredGetPlatformStore();
// A store in process memory, wiped as credentials are replaced or deleted;
// for tests and for runs that must not touch the desktop's store.
IOsCredStore* OsCredCreateMemoryStore();
// The store the operations use; null restores the platform store.
void OsCredSetStore(IOsCredStore* store);
