// The remembered login over a secret store: the password travels as its
// UTF-16 units without terminator (the blob); every copy of it is wiped, and
// kept out of crash dumps while it is in use.
#include "Base/Os/Cred.h"

#include "Base/Os/Err.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"

namespace {

// Borrowed, not owned: whoever sets a store keeps it alive until another one, or null, is set.
IOsCredStore* s_store = nullptr;

// Looked up anew for each operation, so a store change takes effect with the next call. Null
// selects the platform store.
IOsCredStore* CredStore() {
    return s_store ? s_store : OsCredGetPlatformStore();
}

}  // namespace

void OsCredSetStore(IOsCredStore* store) {
    s_store = store;
}

void OsCredDelete(OsCredResultCallback callback, void* context) {
    const bool deleted = CredStore()->Delete(ProgramGetName());
    if (callback)
        callback(deleted ? 1 : 0, context);
}

void OsCredWrite(const char16_t userName[], const char16_t password[], OsCredResultCallback callback,
                 void* context) {
    ASSERT(userName);
    ASSERT(password);
    const unsigned units = StrLen(password);
    TArray<uint8_t> blob;
    // Sized once, two bytes per unit and no terminator, because the address registered on the next
    // line must stay the same until ErrSecretRemove.
    blob.SetCapacityExact(units * 2, units * 2);
    // Registered before the password is copied in and removed only after the wipe, so the bytes
    // are covered for as long as they are readable.
    ErrSecretAdd(blob.Ptr(), blob.Count());
    for (unsigned i = 0; i < units; ++i)
        BytePutLe16(blob.Ptr() + 2 * i, password[i]);
    const bool written = CredStore()->Write(ProgramGetName(), userName, blob.Ptr(), blob.Count());
    OsWipeMemory(blob.Ptr(), blob.Count());
    ErrSecretRemove(blob.Ptr());
    if (callback)
        callback(written ? 1 : 0, context);
}

void OsCredRead(OsCredReadCallback callback, void* context) {
    ASSERT(callback);
    TArray<char16_t> userName;
    TArray<uint8_t> blob;
    const bool found = CredStore()->Read(ProgramGetName(), &userName, &blob);
    // An empty blob or an odd byte count cannot be a password in UTF-16 units, so it is reported
    // like a missing login. Bytes that did arrive are wiped first.
    if (!found || !blob.Count() || (blob.Count() & 1)) {
        if (blob.Count())
            OsWipeMemory(blob.Ptr(), blob.Count());
        callback(nullptr, context);
        return;
    }
    const unsigned units = blob.Count() / 2;
    TArray<char16_t> password;
    password.SetCapacityExact(units + 1, units + 1);
    ErrSecretAdd(password.Ptr(), password.Bytes());
    for (unsigned i = 0; i < units; ++i)
        password[i] = char16_t(ByteGetLe16(blob.Ptr() + 2 * i));
    password[units] = 0;
    OsWipeMemory(blob.Ptr(), blob.Count());
    // The stores return the user name without a terminator.
    userName.Add(0);

    const OsCredential credential = {userName.Ptr(), password.Ptr()};
    // The credential points into local arrays and the password is wiped right after the call, so
    // the callback must copy what it wants to keep.
    callback(&credential, context);

    OsWipeMemory(password.Ptr(), password.Bytes());
    ErrSecretRemove(password.Ptr());
}
