#pragma once

#if !defined(__cplusplus) || __cplusplus < 201703L
#error "Stellion's headers need C++17 or later"
#endif

// Marks what Stellion exports: the classes and functions of its installed
// headers. Everything else in the library is hidden.
#define STELLION_EXPORT __attribute__((visibility("default")))
