// Memory ranges that crash reports must never show (passwords, session
// keys). Their owners mark them while they hold a secret.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Each open connection marks its key slot and its two cipher states.
constexpr unsigned ERR_SECRET_SLOTS = 64;

struct ErrSecretRange {
    std::atomic<uintptr_t> start;
    std::atomic<size_t> bytes;
};
extern ErrSecretRange g_errSecrets[ERR_SECRET_SLOTS];
