#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A library of the system that only some commands need is opened by its run-time name when it is
// first used, so that a start neither maps it nor looks up its symbols. It stays open until the
// program ends. Each user keeps its functions in a struct made once, from an X-macro list:
//   #define ZINT_FUNCTIONS(X) X(ZBarcode_Create) X(ZBarcode_Delete)
//   PACTILO_ON_USE_LIBRARY(Zint, ZINT_FUNCTIONS, "libzint.so.2.11");
// Zint then holds a pointer of each function and `error`, "" when every function is there.
class OnUseLibrary {
public:
    explicit OnUseLibrary(const char *soname);

    template <class F>
    void resolve(const char *name, F &function) {
        function = reinterpret_cast<F>(symbol(name));
    }
    // "" when the library opened and held every function asked for so far; else what failed.
    QString error() const { return m_error; }

private:
    void *symbol(const char *name);

    QByteArray m_soname;
    void *m_handle = nullptr;
    QString m_error;
};

}  // namespace platform

#define PACTILO_LIBRARY_FUNCTION(name) decltype(&::name) name = nullptr;
#define PACTILO_LIBRARY_RESOLVE(name) library.resolve(#name, name);
#define PACTILO_ON_USE_LIBRARY(Name, FUNCTIONS, soname) \
    struct Name {                                       \
        FUNCTIONS(PACTILO_LIBRARY_FUNCTION)             \
        QString error;                                  \
        Name() {                                        \
            ::platform::OnUseLibrary library(soname);   \
            FUNCTIONS(PACTILO_LIBRARY_RESOLVE)          \
            error = library.error();                    \
        }                                               \
    }
