// Sets the user's locale, as the environment names it (LC_ALL), for one test
// and puts the earlier setting back. The program's own locale is left as it
// is: the code page follows the user's, the scripts run in the program's.
#pragma once

#include "tests/support/Latin1Locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <locale.h>
#include <string>

class ScopedUserLocale {
public:
    ScopedUserLocale() {
        const char* saved = std::getenv("LC_ALL");
        m_bHadValue = saved != nullptr;
        if (m_bHadValue) m_Saved = saved;
    }
    ~ScopedUserLocale() {
        if (m_bHadValue)
            setenv("LC_ALL", m_Saved.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    ScopedUserLocale(const ScopedUserLocale&) = delete;
    ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;

    // False, changing nothing, when no such locale is installed.
    bool Use(const char* name) { return UseAnyWithCodeSet({name}, nullptr); }

    // The first of the names that is installed and has the character set
    // codeSet (any, when null).
    bool UseAnyWithCodeSet(std::initializer_list<const char*> names, const char* codeSet) {
        for (const char* name : names) {
            locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
            if (locale == static_cast<locale_t>(0)) continue;
            const bool fits = codeSet == nullptr || std::strcmp(nl_langinfo_l(CODESET, locale), codeSet) == 0;
            freelocale(locale);
            if (fits) return setenv("LC_ALL", name, 1) == 0;
        }
        return false;
    }

private:
    bool m_bHadValue = false;
    std::string m_Saved;
};
