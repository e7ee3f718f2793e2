#pragma once

#include <QApplication>

// The one application object.
class App : public QApplication {
    Q_OBJECT
public:
    App(int &argc, char **argv);
};

// The one application object; a failure when the registered object is not an App.
App &app();
