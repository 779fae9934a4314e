// Built into every test program: what LeakSanitizer is told to ignore in the sanitizer runs.
//
// The sanitizer runtime of GCC 12 follows the dynamic thread-local blocks of libraries it sees
// loaded (Mesa's driver, loaded by EGL) and can read a stale block's bounds while it looks for
// leaks at exit, crashing the leak check of a test that passed. Not intercepting __tls_get_addr
// leaves those blocks alone; the only memory they could hold is Mesa's, listed below anyway.
//
// Only leaks of third-party libraries we cannot fix are listed; our own code is never suppressed.
// - Fontconfig keeps parts of its patterns behind offsets instead of pointers, so the patterns
//   Pango caches for the life of the process look unreferenced at exit.
// - Mesa's driver keeps blocks (a refused program's message, for one) that it never frees.
// - GDK keeps its own copy of the allowed back-ends each time they are set, and drops the old one
//   without freeing it; the display tests set them once per platform start.
// - GTK's file chooser, closed while a search or folder watch it started is still under way, can
//   leave a block of GLib's behind at exit. GLib is built without frame pointers, so such a block
//   shows no frame but g_malloc, and none of ours: our own leaks come through new and malloc.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:_dri.so\n"
           "leak:gdk_set_allowed_backends\n"
           "leak:g_malloc\n";
}

// AddressSanitizer's quarantine of freed blocks is a quarter of the default (64 MB): Mesa's
// software driver allocates and frees blocks of megabytes for every frame it draws, and a
// quarantine of 256 MB made each of them fresh pages to fault in and clear, which doubled the
// time of the OpenGL tests. 64 MB still holds a test's freed blocks long after their use.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0:quarantine_size_mb=64";
}
