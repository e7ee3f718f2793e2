#include "platform/OnUseLibrary.h"

#include <dlfcn.h>

namespace platform {

OnUseLibrary::OnUseLibrary(const char *soname) : m_soname(soname) {
    // Its own symbols stay out of the program's scope: nothing else binds to them.
    m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_error = QString::fromLocal8Bit(dlerror());
}

void *OnUseLibrary::symbol(const char *name) {
    if (!m_handle)
        return nullptr;
    void *found = dlsym(m_handle, name);
    if (!found && m_error.isEmpty())
        m_error = QStringLiteral("%1 lacks the function %2")
                      .arg(QString::fromLocal8Bit(m_soname), QLatin1String(name));
    return found;
}

}  // namespace platform
