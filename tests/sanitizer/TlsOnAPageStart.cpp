// The sanitizer build's leak check at exit must survive a library's
// thread-local block that starts 16 bytes past a page: this compiler's
// runtime, following __tls_get_addr, took the chunk header before such a
// block for the header of an old C library and crashed scanning from it.
// Exits 77 (skipped) when the allocator does not place the block there.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kBlockSize = 3 * sizeof(long);

constexpr std::size_t kMostChunks = 1 << 16;

// A plain array, never destroyed: what it holds stays reachable through the
// leak check, which runs after the destructors of globals.
void* held[kMostChunks];
std::size_t heldCount = 0;

char* Take() {
    char* chunk = static_cast<char*>(std::malloc(kBlockSize));
    held[heldCount++] = chunk;
    return chunk;
}

bool EndsSixteenPastAPage(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & 4095) == 16; }

// Takes chunks of the block's size until the next one will start 16 bytes
// past a page; the allocator hands out one size's chunks in address order.
void LeaveTheNextChunkOnAPageStart() {
    char* last = Take();
    while (heldCount < kMostChunks) {
        char* next = Take();
        if (EndsSixteenPastAPage(next + (next - last))) return;
        last = next;
    }
}

}  // namespace

int main() {
    LeaveTheNextChunkOnAPageStart();
    void* library = dlopen(BW_PAGE_START_TLS_LIBRARY, RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", BW_PAGE_START_TLS_LIBRARY, dlerror());
        return 1;
    }
    auto touch = reinterpret_cast<long* (*)()>(dlsym(library, "TouchBlock"));
    if (!touch) return 1;
    const long* block = touch();
    if (!EndsSixteenPastAPage(block)) {
        std::fprintf(stderr, "the block landed at %p, not 16 bytes past a page: nothing checked\n",
                     static_cast<const void*>(block));
        return 77;
    }
    return 0;
}
