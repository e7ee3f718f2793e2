#include "app/App.h"

#include "core/Failure.h"

App::App(int &argc, char **argv) : QApplication(argc, argv) {
    setApplicationVersion(QStringLiteral("3.0.5"));
}

App &app() {
    auto *a = qobject_cast<App *>(QCoreApplication::instance());
    if (!a) throw PactiloError(QStringLiteral("The application object is missing"));
    return *a;
}
