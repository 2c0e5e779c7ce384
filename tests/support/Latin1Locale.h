// Chooses a Latin-1 locale through a ScopedLocale or a ScopedUserLocale.
#pragma once

// Common names of Latin-1 locales; none may be installed.
template <class Locale>
bool UseLatin1(Locale& locale) {
    return locale.UseAnyWithCodeSet({"C.ISO-8859-1", "en_US.ISO-8859-1", "en_US", "en_GB", "de_DE.ISO-8859-1", "de_DE",
                                     "fr_FR", "en_US.iso88591", "de_DE.iso88591"},
                                    "ISO-8859-1");
}
