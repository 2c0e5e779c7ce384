// The compression methods and encryptions of zip entries: which of them this
// program reads, and words a game maker can act on for the rest.
#pragma once

#include <string>

struct zip_stat;

namespace gfxsdl {

// True for an entry with any encryption, known here or not.
bool IsProtected(const struct zip_stat& st);
// True for an entry whose protection this program can undo.
bool CanDecrypt(const struct zip_stat& st);
// Why the entry cannot be read whole here ("it uses Deflate64 compression,
// which this program cannot read; pack it with Deflate"), or "" when it can.
std::string WhyUnreadable(const struct zip_stat& st);

}  // namespace gfxsdl
