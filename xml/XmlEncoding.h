// The encoding of an XML file, as any XML reader finds it: a byte-order mark
// (UTF-8, UTF-16 or UTF-32), else the start of a declaration in UTF-16,
// else the declaration's "encoding", else UTF-8.
#pragma once

#include <string>

// Converts the text of a file to UTF-8 from its encoding, through iconv;
// the mark, if any, is dropped and the declaration is left as it is. False,
// with why, when the encoding is not known or the bytes are not valid in it:
// a reader that went on would lose the characters it could not read.
bool ConvertXmlToUtf8(std::string& text, std::string& why);

// The offset of the first byte that is not valid UTF-8 (no overlong form, no
// surrogate, nothing past U+10FFFF), or npos: a UTF-8 file with such a byte
// is refused.
size_t FirstInvalidUtf8(const std::string& text);
