#pragma once

// Lets a test answer the modal dialog that the code under test opens.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs act on the modal dialog of type W as soon as it shows; rejects it after a while so
// that a dialog that never appears as expected does not hang the test.
template <class W> void whenModal(std::function<void(W *)> act) {
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        if (auto *dialog = qobject_cast<W *>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            timer->stop();
            act(dialog);
        } else if (++*tries > 500) {
            timer->deleteLater();
            timer->stop();
            if (auto *stray = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                stray->reject();
            }
        }
    });
    timer->start(10);
}

} // namespace
