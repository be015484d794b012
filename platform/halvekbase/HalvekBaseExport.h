#pragma once

#if !defined(__cplusplus) || __cplusplus < 201703L
#error "The headers of Stellion, Quillet and Ostra need C++17 or later"
#endif

// Marks what the shared types library exports; everything else in it is
// hidden.
#define HALVEKBASE_EXPORT __attribute__((visibility("default")))
