#pragma once
// Whether this build runs under AddressSanitizer: gcc says so with __SANITIZE_ADDRESS__, clang through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define ORB_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ORB_TEST_ADDRESS_SANITIZER
#define ORB_TEST_ADDRESS_SANITIZER 0
#endif
