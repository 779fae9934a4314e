#include "app/run_guard.h"

#include <exception>
#include <new>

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
