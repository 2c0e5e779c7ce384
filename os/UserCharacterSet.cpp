/*
 * The constructor saves the current LC_CTYPE name, or "C" when none, then takes the environment's;
 * the destructor restores it.
 */
#include "os/UserCharacterSet.h"

#include <clocale>

namespace os {

UserCharacterSet::UserCharacterSet() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    m_Saved = current != nullptr ? current : "C";
    std::setlocale(LC_CTYPE, "");
}

UserCharacterSet::~UserCharacterSet() { std::setlocale(LC_CTYPE, m_Saved.c_str()); }

}  // namespace os
