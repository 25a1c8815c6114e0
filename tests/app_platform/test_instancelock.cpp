#include "systemplatform.h"
#include "testmain.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class InstanceLockTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString lockPath() const { return dir_.filePath(QStringLiteral("qbxview.lock")); }
    qbx::SystemPlatform::Options options() const {
        return {lockPath(), QDBusConnection(QStringLiteral("qbxtest-no-bus"))};
    }

    // Starts the helper on our lock file and returns what it reports.
    static QByteArray startHolder(QProcess &holder, const QString &path) {
        holder.start(QStringLiteral(QBX_LOCKHOLDER), {path});
        if (!holder.waitForStarted() || !holder.waitForReadyRead()) {
            return {};
        }
        return holder.readLine().trimmed();
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void oneHolderInTheProcess() {
        qbx::SystemPlatform first(nullptr, options());
        QVERIFY(first.acquireInstanceLock());
        {
            qbx::SystemPlatform second(nullptr, options());
            QVERIFY(!second.acquireInstanceLock());
            first.releaseInstanceLock();
            first.releaseInstanceLock();
            QVERIFY(second.acquireInstanceLock());
            QVERIFY(!first.acquireInstanceLock());
        }
        // The destructor gave it back.
        QVERIFY(first.acquireInstanceLock());
    }

    void anotherProcessHoldsIt() {
        qbx::SystemPlatform platform(nullptr, options());
        QProcess holder;
        QCOMPARE(startHolder(holder, lockPath()), QByteArray("locked"));
        QVERIFY(!platform.acquireInstanceLock());

        // Killed outright, the other instance leaves no stale lock behind.
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QVERIFY(platform.acquireInstanceLock());

        QProcess late;
        QCOMPARE(startHolder(late, lockPath()), QByteArray("busy"));
        late.closeWriteChannel();
        QVERIFY(late.waitForFinished());
    }
};

QBX_TEST_CLASS(InstanceLockTest)
#include "test_instancelock.moc"
