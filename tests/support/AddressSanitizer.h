#pragma once

// HALVEK_ADDRESS_SANITIZER is 1 where the address sanitizer instruments this
// file, whichever compiler builds it: GCC says so with a macro of its own,
// clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define HALVEK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVEK_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef HALVEK_ADDRESS_SANITIZER
#define HALVEK_ADDRESS_SANITIZER 0
#endif
