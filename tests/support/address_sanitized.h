#pragma once
// TOLBRENT_ADDRESS_SANITIZED is 1 in a build under AddressSanitizer, whichever compiler made it:
// GCC says so with __SANITIZE_ADDRESS__, clang only through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define TOLBRENT_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLBRENT_ADDRESS_SANITIZED 1
#endif
#endif
#ifndef TOLBRENT_ADDRESS_SANITIZED
#define TOLBRENT_ADDRESS_SANITIZED 0
#endif
