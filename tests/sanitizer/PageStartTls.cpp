// A library with a small thread-local block, loaded by dlopen, so that the
// C library allocates the block with malloc the first time a thread uses it.
thread_local long block[3] = {1};

extern "C" long* TouchBlock() {
    ++block[0];
    return block;
}
