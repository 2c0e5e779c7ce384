// Sanitizer builds of the engine tests and of the program: the system's
// libraries (Mesa's software driver with its LLVM, D-Bus through SDL,
// libinstpatch through SDL2_mixer) keep allocations of their own until exit.
// Their leaks are suppressed by library name; every other leak stays reported.
// The same libraries' thread-local blocks need one sanitizer option below.
#include <dlfcn.h>

#include <initializer_list>

namespace {

// Keeps Mesa's software driver loaded to the end, so that the leak checker
// can name it in the stacks of its allocations instead of an unloaded
// "unknown module" that no suppression matches.
__attribute__((constructor)) void PinSoftwareDriver() {
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
          "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) return;
    }
}

}  // namespace

// This compiler's sanitizer takes the 16 bytes before a library's
// thread-local block that starts 16 bytes past a page for the block header of
// an old C library: under its own allocator those bytes are a chunk header,
// and the leak check at exit then scans from a small garbage address and
// crashes. Not following __tls_get_addr loses nothing: the blocks are heap
// chunks the C library still points to, so the check reaches them anyway.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libdbus-1.so\n"
           "leak:libinstpatch\n";
}
