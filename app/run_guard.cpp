#include "app/run_guard.h"

#include <exception>
#include <cstdio>
#include <new>
#include <system_error>

int runGuarded(const std::function<int()>& body,
               const std::function<void(const char* text, const char* what)>& report) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        report(kRunFailedText, "allocation failure");
    } catch (const std::exception& e) {
        report(kRunFailedText, e.what());
    } catch (...) {
        report(kRunFailedText, "unknown");
    }
    return kRunFailedResult;
}

int runGuardedByKind(const std::function<int()>& body,
                     const std::function<void(const char* text)>& report) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        report(kRunProgramErrorText);
    } catch (const std::system_error& e) {
        char text[128];
        std::snprintf(text, sizeof text, kRunNumberedErrorFormat, e.code().value());
        report(text);
    } catch (...) {
        report(kRunFailedText);
    }
    return kRunFailedResult;
}
