#pragma once

#if !defined(__cplusplus) || __cplusplus < 201703L
#error "Ostra's headers need C++17 or later"
#endif

// Marks what Ostra exports: the classes and functions of its installed
// headers. Everything else in the library is hidden.
#define OSTRA_EXPORT __attribute__((visibility("default")))
