#include "lib/system/ThreadLocale.h"

namespace sys {

Utf8OnThisThread::Utf8OnThisThread() : own_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0)))
{
    // Without C.UTF-8 (a C library older than glibc 2.35 may lack it) the thread keeps the process's locale.
    if (own_)
        before_ = ::uselocale(own_);
}

Utf8OnThisThread::~Utf8OnThisThread()
{
    if (!own_)
        return;
    ::uselocale(before_);
    ::freelocale(own_);
}

}  // namespace sys
