#pragma once
// Test support for programs that open the OpenGL display.
//
// Terminating the EGL display makes Mesa unload its driver; blocks that only the driver's own
// static data still points to then look leaked to LeakSanitizer, with stacks in a module that is
// gone and so cannot be suppressed by name. The test programs keep the driver loaded for the
// whole run (the driver is told not to unload when it is closed), so that LeakSanitizer still
// sees those blocks as reachable and reports only real leaks.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/gl/gl_display.h"

namespace test_support {

inline int pinDriverModule(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (name != nullptr && std::strstr(name, "_dri.so") != nullptr) {
        // Already loaded: this only marks it as never to be unloaded.
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

class GLDriverPin : public ::testing::Environment {
  public:
    void SetUp() override {
        if (platform::gl::openDisplay()) dl_iterate_phdr(pinDriverModule, nullptr);
    }
};

}  // namespace test_support
