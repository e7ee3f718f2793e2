#include "mainwindow/WindowFrame.h"

#include <QMainWindow>

#include "mainwindow/MainMenuBar.h"

QWidget *setUpWindowFrame(QMainWindow *window, const QString &name, const QString &title,
                          QSize contentSize, QSize minimum) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(name);
    window->setWindowTitle(title);
    MainMenuBar::attach(window);
    window->setMinimumSize(minimum);
    window->setMaximumSize(32000, 32000);
    auto *content = new QWidget(window);
    content->setObjectName(QStringLiteral("Content"));
    window->setCentralWidget(content);
    content->resize(contentSize);
    return content;
}
