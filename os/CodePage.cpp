#include "os/CodePage.h"

#include "os/CharsetConverter.h"

#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace {

// Both directions pass through UTF-32, so a bad input byte and a character
// the target cannot hold are told apart: iconv reports both as EILSEQ.
const char* const kWide = "UTF-32LE";
const char kWideQuestionMark[4] = {'?', 0, 0, 0};

// The names C libraries give ASCII, the set of the C and POSIX locales.
bool IsAsciiCodeSet(const char* codeSet) {
    for (const char* name : {"ANSI_X3.4-1968", "ANSI_X3.4-1986", "ASCII", "US-ASCII", "646", "ISO646-US"})
        if (strcasecmp(codeSet, name) == 0) return true;
    return false;
}

// The set the environment's locale names (as setlocale(LC_ALL, "") would
// take it), read without touching the program's own locale, in which the
// scripts run. An unset or uninstalled locale is the C locale.
std::string UserCodeSet() {
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return "";
    const char* codeSet = nl_langinfo_l(CODESET, user);
    std::string result = codeSet != nullptr ? codeSet : "";
    freelocale(user);
    return result;
}

// The user's set, or UTF-8 when iconv does not know it. A program started
// without a locale (a service, cron, env -i) gets ASCII, which no text
// outside it fits: as most current tools do, such text is taken as UTF-8,
// so that a load and a save keep every byte of it.
std::string LocaleCodeSet() {
    const std::string codeSet = UserCodeSet();
    if (codeSet.empty() || IsAsciiCodeSet(codeSet.c_str())) return "UTF-8";
    os::CharsetConverter probe(kWide, codeSet.c_str());
    return probe.IsOpen() ? codeSet : "UTF-8";
}

// Every character set a locale uses holds ASCII as ASCII: such text needs no
// conversion, which keeps a large configuration quick to save and load.
bool IsAscii(const char* text) {
    for (; *text != '\0'; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    return true;
}

enum class Direction { kFromUtf8, kToUtf8 };

// The user's set is looked up only for text that needs it.
std::string Convert(const char* text, Direction direction) {
    if (text == nullptr || text[0] == '\0') return "";
    if (IsAscii(text)) return text;
    const std::string user = LocaleCodeSet();
    const std::string from = direction == Direction::kFromUtf8 ? "UTF-8" : user;
    const std::string to = direction == Direction::kFromUtf8 ? user : "UTF-8";
    os::CharsetConverter decode(kWide, from.c_str());
    os::CharsetConverter encode(to.c_str(), kWide);
    if (!decode.IsOpen() || !encode.IsOpen()) return "";
    std::string wide = decode.Run(text, os::CharsetConverter::Replacement{1, kWideQuestionMark, 4});
    return encode.Run(wide, os::CharsetConverter::Replacement{4, "?", 1});
}

}  // namespace

std::string Utf8ToAnsi(const char* text) { return Convert(text, Direction::kFromUtf8); }

std::string AnsiToUtf8(const char* text) { return Convert(text, Direction::kToUtf8); }
