#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Runs a field's loader when the field first takes the keyboard focus (a click, Tab or the
// program), before the field sees the focus, so that word lists no one has opened cost nothing
// when the window opens. It runs once per field; after that the loader is gone.
class FirstFocusLoader : public QObject {
    Q_OBJECT
public:
    FirstFocusLoader(QWidget *field, std::function<void()> load);

    bool pending() const { return bool(m_load); }
    // Runs the loader now when it has not run yet.
    void loadNow();
    // The field's list was filled by other means: the focus loads nothing any more.
    void dismiss();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_field;
    std::function<void()> m_load;
};
