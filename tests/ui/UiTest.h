#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

// How long a test waits for an event in milliseconds: generous, for a machine loaded to twice
// its processors; a wait goes on as soon as its event comes.
constexpr int EventWait = 30000;

// Acts on the next modal window once it is up (a message box inside exec(), say). The action
// is expected to close it; one that does not is closed after a while so no test hangs.
inline void OnNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, clock] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && clock->elapsed() < EventWait)
            return;
        timer->stop();
        timer->deleteLater();
        if (!modal) {
            qWarning("no modal window came in %d ms", EventWait);
            return;
        }
        act(modal);
        QTimer::singleShot(EventWait, [guard = QPointer<QWidget>(modal)] {
            if (guard && guard->isVisible())
                guard->close();
        });
    });
    timer->start(10);
}

// Saves a picture of the widget where the build keeps screenshots, to be looked at.
inline void SaveScreenshot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("ULMARIKA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The control of that name in a window; a test cannot go on without it.
template <typename T = QWidget> T* Named(const QObject* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

// A click on a radio button's mark, where a participant clicks; twice makes a double-click.
inline void ClickMark(QAbstractButton* button, bool twice = false) {
    const QPoint mark(8, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, mark);
    if (twice)
        QTest::mouseDClick(button, Qt::LeftButton, {}, mark);
}

// Presses Tab where the focus is and says where it went.
inline QWidget* PressTab() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget();
}
