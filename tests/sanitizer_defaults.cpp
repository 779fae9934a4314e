// Built into every test program: what LeakSanitizer is told to ignore in the sanitizer runs.
//
// Only leaks of third-party libraries we cannot fix are listed; our own code is never suppressed.
// - Fontconfig keeps parts of its patterns behind offsets instead of pointers, so the patterns
//   Pango caches for the life of the process look unreferenced at exit.
// - Mesa's driver keeps blocks (a refused program's message, for one) that it never frees.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:_dri.so\n";
}
