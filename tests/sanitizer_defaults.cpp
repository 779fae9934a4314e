// Built into every test program: what LeakSanitizer is told to ignore in the sanitizer runs.
//
// Fontconfig keeps parts of its patterns behind offsets instead of pointers, so the patterns
// Pango caches for the life of the process look unreferenced at exit.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
