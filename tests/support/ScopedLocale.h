// Switches the program's own locale for one test (as a script's os.setlocale
// does) and puts the earlier one back.
#pragma once

#include "tests/support/Latin1Locale.h"

#include <clocale>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <string>

class ScopedLocale {
public:
    ScopedLocale() : m_Saved(std::setlocale(LC_ALL, nullptr)) {}
    ~ScopedLocale() { std::setlocale(LC_ALL, m_Saved.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool Use(const char* name) { return std::setlocale(LC_ALL, name) != nullptr; }

    // The first of the names that is installed and has the character set codeSet.
    bool UseAnyWithCodeSet(std::initializer_list<const char*> names, const char* codeSet) {
        for (const char* name : names)
            if (Use(name) && std::strcmp(nl_langinfo(CODESET), codeSet) == 0) return true;
        std::setlocale(LC_ALL, m_Saved.c_str());
        return false;
    }

private:
    std::string m_Saved;
};
