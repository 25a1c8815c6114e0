/*
 * Runs the platform's screen saver calls against a fake service on a private D-Bus daemon, so the
 * real desktop is never touched. initTestCase() starts the daemon, reads its address and opens two
 * named connections to it: one publishes the fake, the other is handed to the platform under test.
 * The tests look these connections up again by name, so they depend on initTestCase() having
 * succeeded. What the platform asked for is read back from the fake's record of calls.
 */
#include "quiet.h"
#include "systemplatform.h"
#include "testmain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

// Stands in for the desktop's screen saver on a private bus. It lives in a thread of its
// own, because the platform waits for the answers and blocks the test thread meanwhile.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Entries of inhibit and granted share an index: the cookie at position i answered the request
    // at position i.
    struct Calls {
        QStringList inhibit; // "application|reason"
        QList<uint> granted;
        QList<uint> uninhibit;
    };
    // Returns a copy made under the lock, because the slots append from the saver's thread while
    // the test thread reads.
    Calls calls() const {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

public slots:
    // Hands out a new cookie per request, 4711 and then 4712, so a release that sends back a stale
    // or fixed number shows up when granted and uninhibit are compared.
    uint Inhibit(const QString &application, const QString &reason) {
        QMutexLocker lock(&mutex_);
        calls_.inhibit.append(application + QLatin1Char('|') + reason);
        calls_.granted.append(nextCookie_);
        return nextCookie_++;
    }
    void UnInhibit(uint cookie) {
        QMutexLocker lock(&mutex_);
        calls_.uninhibit.append(cookie);
    }

private:
    mutable QMutex mutex_;
    Calls calls_;
    uint nextCookie_ = 4711;
};

class ScreenSaverTest : public QObject {
    Q_OBJECT

private:
    QProcess daemon_;
    QString address_;
    const QString serviceName_ = QStringLiteral("qbxtest-screensaver");
    const QString clientName_ = QStringLiteral("qbxtest-client");

    // Leaves the first option empty and passes on only the bus, so each test chooses which
    // connection the platform talks to.
    qbx::SystemPlatform::Options options(const QDBusConnection &bus) const { return {{}, bus}; }

private slots:
    void initTestCase() {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        QVERIFY2(!exe.isEmpty(), "dbus-daemon is needed (Debian package dbus-daemon)");
        daemon_.start(exe, {QStringLiteral("--session"), QStringLiteral("--print-address"),
                            QStringLiteral("--nofork")});
        QVERIFY(daemon_.waitForStarted());
        // Loops because readyRead announces any new bytes, not a whole line; reading too early
        // could give a truncated address.
        while (!daemon_.canReadLine()) {
            QVERIFY(daemon_.waitForReadyRead(5000));
        }
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        // connectToBus() files the connection under the given name, which is how
        // QDBusConnection(name) finds it again in the tests.
        QVERIFY(QDBusConnection::connectToBus(address_, serviceName_).isConnected());
        QVERIFY(QDBusConnection::connectToBus(address_, clientName_).isConnected());
    }

    void cleanupTestCase() {
        // The connections are closed while the daemon still runs, and only then is it told to
        // stop.
        QDBusConnection::disconnectFromBus(clientName_);
        QDBusConnection::disconnectFromBus(serviceName_);
        daemon_.terminate();
        daemon_.waitForFinished();
    }

    void inhibitsUntilReleased_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("freedesktop path") << QStringLiteral("/org/freedesktop/ScreenSaver");
        QTest::newRow("short path") << QStringLiteral("/ScreenSaver");
    }
    void inhibitsUntilReleased() {
        QFETCH(QString, path);
        QThread thread;
        auto *saver = new FakeScreenSaver;
        saver->moveToThread(&thread);
        // The saver belongs to the worker thread, so it is not deleted from here; its deferred
        // delete is carried out as that thread finishes.
        connect(&thread, &QThread::finished, saver, &QObject::deleteLater);
        thread.start();
        QDBusConnection service(serviceName_);
        // Also runs when a failing QVERIFY or QCOMPARE returns early. Declared after thread, it
        // stops and joins it before the QThread is destroyed, which would be fatal while it still
        // ran.
        const auto cleanup = qScopeGuard([&] {
            service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
            service.unregisterObject(path);
            thread.quit();
            thread.wait();
        });
        // The object goes up before the service name, so whoever finds the name also finds the
        // object.
        QVERIFY(service.registerObject(path, saver, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        {
            qbx::SystemPlatform platform(nullptr, options(QDBusConnection(clientName_)));
            platform.inhibitScreenSaver();
            // A second request while the first is held must not reach the bus: the record below
            // has one entry, not two.
            platform.inhibitScreenSaver();
            FakeScreenSaver::Calls calls = saver->calls();
            QCOMPARE(calls.inhibit,
                     QStringList{QStringLiteral("qbxview|Przeglądanie wyników zawodów")});
            QVERIFY(calls.uninhibit.isEmpty());

            platform.releaseScreenSaver();
            // The repeated release must be silent too: with 4711 granted, uninhibit has to be
            // exactly {4711}.
            platform.releaseScreenSaver();
            calls = saver->calls();
            QCOMPARE(calls.uninhibit, calls.granted);

            // Once more, now left to the destructor.
            platform.inhibitScreenSaver();
        }
        // The platform is gone here but the saver still lives, since its thread stops only in the
        // guard. The size check matters: without it, a third inhibit that was never sent would
        // leave both lists equal at one entry.
        const FakeScreenSaver::Calls calls = saver->calls();
        QCOMPARE(calls.granted.size(), 2);
        QCOMPARE(calls.uninhibit, calls.granted);
    }

    void quietWithoutScreenSaver_data() {
        QTest::addColumn<QString>("connection");
        // The daemon answers here, but no one owns the screen saver's name, as
        // inhibitsUntilReleased() unregisters it after each row.
        QTest::newRow("no service on the bus") << clientName_;
        // Looking up a name that was never connected gives a disconnected QDBusConnection.
        QTest::newRow("no bus") << QStringLiteral("qbxtest-never-connected");
    }
    void quietWithoutScreenSaver() {
        QFETCH(QString, connection);
        OutputRecorder output;
        QElapsedTimer clock;
        clock.start();
        {
            qbx::SystemPlatform platform(nullptr, options(QDBusConnection(connection)));
            platform.inhibitScreenSaver();
            platform.releaseScreenSaver();
            // Inhibiting again after a failure leaves the destructor to run without a granted
            // cookie, inside the timed and recorded span.
            platform.inhibitScreenSaver();
        }
        // Told at once that nobody is there: no waiting for a call to time out.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(output.stop(), QString());
    }
};

QBX_TEST_CLASS(ScreenSaverTest)
#include "test_screensaver.moc"
