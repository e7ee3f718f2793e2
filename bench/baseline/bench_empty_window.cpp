// The baseline of bench_startup: an empty Qt window process, linked with Qt Widgets only. Prints
// one line when its window is first painted, then quits.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        if (m_shown)
            return;
        m_shown = true;
        std::printf("shown\n");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_shown = false;
};

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(1063, 900);
    window.show();
    return app.exec();
}
