#pragma once
// The calling thread's character conversions in UTF-8 while one lives,
// whatever locale the process runs in: a library that converts names to "the
// current locale" (libarchive does) then loses no letter under LANG=C.

#include <locale.h>

namespace sys {

class Utf8OnThisThread {
public:
    Utf8OnThisThread();
    ~Utf8OnThisThread();
    Utf8OnThisThread(const Utf8OnThisThread&) = delete;
    Utf8OnThisThread& operator=(const Utf8OnThisThread&) = delete;

private:
    locale_t own_;
    locale_t before_ = LC_GLOBAL_LOCALE;
};

}  // namespace sys
