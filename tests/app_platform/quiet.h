#pragma once

// Records everything written to stderr (libjpeg, libdbus) and every Qt message while it
// lives, so that tests can demand silence.

#include <QByteArray>
#include <QStringList>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

class OutputRecorder {
public:
    OutputRecorder() {
        messages().clear();
        std::fflush(stderr);
        file_.open();
        savedStderr_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
        previous_ = qInstallMessageHandler(record);
    }
    ~OutputRecorder() { stop(); }

    OutputRecorder(const OutputRecorder &) = delete;
    OutputRecorder &operator=(const OutputRecorder &) = delete;

    // Everything recorded, empty when all was quiet.
    QString stop() {
        if (savedStderr_ >= 0) {
            std::fflush(stderr);
            dup2(savedStderr_, STDERR_FILENO);
            close(savedStderr_);
            savedStderr_ = -1;
            qInstallMessageHandler(previous_);
            file_.seek(0);
            output_ = QString::fromLocal8Bit(file_.readAll()) + messages().join(QLatin1Char('\n'));
        }
        return output_;
    }

private:
    static QStringList &messages() {
        static QStringList list;
        return list;
    }
    static void record(QtMsgType, const QMessageLogContext &, const QString &message) {
        messages().append(message);
    }

    QTemporaryFile file_;
    int savedStderr_ = -1;
    QtMessageHandler previous_ = nullptr;
    QString output_;
};
