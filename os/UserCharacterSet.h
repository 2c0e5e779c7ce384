// While one lives, the C library's character set (LC_CTYPE) is the user's,
// for a library that converts the user's text by it: Xlib hands the window's
// title to older window managers so. The program's own, in which scripts
// run, comes back when it ends; no script runs meanwhile.
#pragma once

#include <string>

namespace os {

class UserCharacterSet {
public:
    UserCharacterSet();
    ~UserCharacterSet();
    UserCharacterSet(const UserCharacterSet&) = delete;
    UserCharacterSet& operator=(const UserCharacterSet&) = delete;

private:
    std::string m_Saved;
};

}  // namespace os
