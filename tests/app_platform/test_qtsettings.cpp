#include "testmain.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Qt's file dialog writes its history to ~/.config/QtProject.conf; the viewer writes no
// settings file at all. A real dialog in a process of its own, whose home and configuration
// folder are an empty temporary folder.
class QtSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void fileDialogWritesNoSettings_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("written");
        // Shows that the run would catch a file being written.
        QTest::newRow("as Qt leaves it") << QStringList{} << QStringList{"config/QtProject.conf"};
        QTest::newRow("as the viewer starts") << QStringList{"--viewer"} << QStringList{};
    }
    void fileDialogWritesNoSettings() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, written);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("share"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        if (env.contains("DISPLAY"))
            env.remove("QT_QPA_PLATFORM"); // the X server the tests run under
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(QBX_FILEDIALOGRUN), arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QStringList files;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(home.path()).relativeFilePath(it.next());
        QCOMPARE(files, written);
    }
};

QBX_TEST_CLASS(QtSettingsTest)
#include "test_qtsettings.moc"
