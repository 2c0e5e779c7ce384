#include "xml/XmlEncoding.h"

#include "os/CharsetConverter.h"

#include <cstring>
#include <strings.h>

namespace {

struct Signature {
    const char* bytes;
    size_t length;
    size_t mark;  // bytes of a byte-order mark, dropped from the text
    const char* encoding;
};

// UTF-32's marks begin with UTF-16's: they come first.
const Signature kSignatures[] = {
    {"\xFF\xFE\0\0", 4, 4, "UTF-32LE"}, {"\0\0\xFE\xFF", 4, 4, "UTF-32BE"}, {"\xEF\xBB\xBF", 3, 3, "UTF-8"},
    {"\xFF\xFE", 2, 2, "UTF-16LE"},     {"\xFE\xFF", 2, 2, "UTF-16BE"},     {"<\0?\0", 4, 0, "UTF-16LE"},
    {"\0<\0?", 4, 0, "UTF-16BE"},
};

const Signature* SignatureOf(const std::string& text) {
    for (const Signature& signature : kSignatures)
        if (text.compare(0, signature.length, signature.bytes, signature.length) == 0) return &signature;
    return nullptr;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipSpace(const std::string& text, size_t p) {
    while (p < text.size() && IsXmlSpace(text[p])) ++p;
    return p;
}

// The declaration's "encoding" (its pseudo-attributes read in order, each
// name = 'value' or "value"); "" when there is no declaration, no encoding
// in it, or it breaks off before one: the parser then judges it as it is.
// Like the parser, "<?xml" is matched in any case after leading blanks.
std::string DeclaredEncoding(const std::string& text) {
    size_t p = SkipSpace(text, 0);
    if (text.size() < p + 6 || strncasecmp(text.c_str() + p, "<?xml", 5) != 0 || !IsXmlSpace(text[p + 5])) return "";
    for (p += 5;;) {
        p = SkipSpace(text, p);
        const size_t name = p;
        while (p < text.size() && IsLetter(text[p])) ++p;
        const size_t nameLength = p - name;
        p = SkipSpace(text, p);
        if (nameLength == 0 || p >= text.size() || text[p] != '=') return "";
        p = SkipSpace(text, p + 1);
        if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return "";
        const size_t close = text.find(text[p], p + 1);
        if (close == std::string::npos) return "";
        if (text.compare(name, nameLength, "encoding") == 0) return text.substr(p + 1, close - p - 1);
        p = close + 1;
    }
}

// XML's EncName, and no longer than the names of the IANA's registry: no
// option iconv would read in a name ("//IGNORE") gets through.
bool IsEncodingName(const std::string& name) {
    if (name.empty() || name.size() > 40 || !IsLetter(name[0])) return false;
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

bool IsUtf8(const std::string& name) {
    return strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "UTF8") == 0;
}

bool NotValid(const std::string& encoding, size_t offset, std::string& why) {
    why = "its bytes are not valid " + encoding;
    if (offset != std::string::npos) why += " (at offset " + std::to_string(offset) + ")";
    return false;
}

bool Unknown(const std::string& encoding, std::string& why) {
    why = IsEncodingName(encoding) ? "its encoding \"" + encoding + "\" is not known"
                                   : "its declared encoding is not an encoding's name";
    return false;
}

}  // namespace

bool ConvertXmlToUtf8(std::string& text, std::string& why) {
    const Signature* signature = SignatureOf(text);
    const size_t mark = signature != nullptr ? signature->mark : 0;
    const std::string encoding = signature != nullptr ? signature->encoding : DeclaredEncoding(text);
    text.erase(0, mark);
    if (encoding.empty() || IsUtf8(encoding)) {
        const size_t invalid = FirstInvalidUtf8(text);
        return invalid == std::string::npos || NotValid("UTF-8", mark + invalid, why);
    }
    if (!IsEncodingName(encoding)) return Unknown(encoding, why);
    os::CharsetConverter converter("UTF-8", encoding.c_str());
    if (!converter.IsOpen()) return Unknown(encoding, why);
    std::string converted;
    size_t failedAt = 0;
    if (!converter.RunExactly(text, converted, failedAt)) return NotValid(encoding, mark + failedAt, why);
    // Some of iconv's sets (UCS-4) hold more than Unicode does.
    if (FirstInvalidUtf8(converted) != std::string::npos) return NotValid(encoding, std::string::npos, why);
    text = std::move(converted);
    return true;
}

size_t FirstInvalidUtf8(const std::string& text) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (length == 0 || size - i < length || s[i + 1] < low || s[i + 1] > high) return i;
        for (size_t k = 2; k < length; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return i;
        i += length;
    }
    return std::string::npos;
}
