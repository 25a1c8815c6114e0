/*
 * Checks which konfig.da0 and which DANE folder are chosen, depending on what exists and what may
 * be written. A table row describes a state, the test builds it in a temporary folder of its own,
 * asks for the path and compares. The user's folders are redirected through the XDG variables,
 * which a guard object sets back when the test ends, also when it ends early.
 */
#include "config.h"

#include "testmain.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QTest>

#include <sys/stat.h>

using namespace qbx;

namespace {

void touch(const QString &path) {
    // A failed open is recorded against the running test but leaves only this helper, so the
    // caller runs on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Sets an environment variable for one test and puts the old value back.
class EnvironmentVariable {
public:
    // The old value is read in the initialisers, before the body overwrites it. The name is kept
    // as a pointer, so it must outlive the object, as a literal does.
    EnvironmentVariable(const char *name, const QByteArray &value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvironmentVariable() {
        // qgetenv returns an empty value both for an unset and for an empty variable; had_ tells
        // the two apart, so an unset one is removed again.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

} // namespace

// Where an installed program finds konfig.da0 and keeps DANE.
class TestFolders : public QObject {
    Q_OBJECT

private slots:
    // Three folders stand for beside the program, ~/.config/qbxview and /etc/qbxview.
    void configFirstFound_data() {
        QTest::addColumn<QString>("present"); // folders holding konfig.da0: b, u, s
        // An index into the folders in the order b, u, s: for "us" the first folder holds nothing,
        // so 1 is chosen.
        QTest::addColumn<int>("chosen");
        QTest::newRow("beside the program only") << "b" << 0;
        QTest::newRow("beside the program wins") << "bus" << 0;
        QTest::newRow("user folder before system") << "us" << 1;
        QTest::newRow("user folder only") << "u" << 1;
        QTest::newRow("system folder only") << "s" << 2;
        // With no file anywhere the answer is still a path, the one in the first folder.
        QTest::newRow("none: beside the program") << "" << 0;
    }
    void configFirstFound() {
        QFETCH(QString, present);
        QFETCH(int, chosen);
        QTemporaryDir root;
        QStringList folders;
        for (const char *name : {"b", "u", "s"}) {
            QVERIFY(QDir(root.path()).mkdir(name));
            folders << root.filePath(name);
            if (present.contains(QLatin1String(name)))
                touch(root.filePath(name) + "/konfig.da0");
        }
        QCOMPARE(firstConfigPath(folders), folders[chosen] + "/konfig.da0");
    }

    // The real folders: XDG_CONFIG_HOME names the user's, /etc/qbxview comes last.
    void configUserFolder_data() {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("user");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("beside the program") << true << true << "program/konfig.da0";
        QTest::newRow("user folder") << false << true << "config/qbxview/konfig.da0";
        QTest::newRow("neither") << false << false << "program/konfig.da0";
    }
    void configUserFolder() {
        QFETCH(bool, beside);
        QFETCH(bool, user);
        QFETCH(QString, chosen);
        // A real system file would be found in the "neither" row, where the path beside the
        // program is expected.
        if (QFileInfo::exists("/etc/qbxview/konfig.da0"))
            QSKIP("this machine has /etc/qbxview/konfig.da0");
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("program"));
        QVERIFY(QDir(root.path()).mkpath("config/qbxview"));
        // Has to live to the end of the test, as both calls below depend on the variable.
        const EnvironmentVariable config("XDG_CONFIG_HOME",
                                         QFile::encodeName(root.filePath("config")));
        if (beside)
            touch(root.filePath("program/konfig.da0"));
        if (user)
            touch(root.filePath("config/qbxview/konfig.da0"));
        QCOMPARE(configFolders(root.filePath("program")),
                 (QStringList{root.filePath("program"), root.filePath("config/qbxview"),
                              "/etc/qbxview"}));
        QCOMPARE(defaultConfigPath(root.filePath("program")), root.filePath(chosen));
    }

    void dataDir_data() {
        // An empty word makes the program folder without DANE; "missing" leaves out the program
        // folder itself.
        QTest::addColumn<QString>("setUp"); // dane, file, readonly-dane, readonly-folder
        QTest::addColumn<bool>("beside");
        QTest::newRow("DANE there") << "dane" << true;
        QTest::newRow("no DANE yet, folder writable") << "" << true;
        QTest::newRow("DANE is a file") << "file" << true; // start-up reports it
        QTest::newRow("DANE read-only") << "readonly-dane" << false;
        QTest::newRow("folder read-only") << "readonly-folder" << false;
        QTest::newRow("folder missing") << "missing" << false;
    }
    void dataDir() {
        QFETCH(QString, setUp);
        QFETCH(bool, beside);
        QTemporaryDir root;
        const QString program = root.filePath("program");
        if (setUp != "missing")
            QVERIFY(QDir(root.path()).mkdir("program"));
        if (setUp == "dane" || setUp == "readonly-dane")
            QVERIFY(QDir(program).mkdir("DANE"));
        if (setUp == "file")
            touch(program + "/DANE");
        // Only the two read-only rows lock something; an empty string means nothing to lock or
        // unlock.
        const QString locked = setUp == "readonly-dane"     ? program + "/DANE"
                               : setUp == "readonly-folder" ? program
                                                            : QString();
        if (!locked.isEmpty()) {
            // 0555 still lets the folder be listed and entered, so only writing is denied.
            QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);
            if (QFileInfo(locked).isWritable()) { // root writes any folder
                ::chmod(QFile::encodeName(locked).constData(), 0755);
                QSKIP("this user may write a read-only folder");
            }
        }
        const QString user = root.filePath("share");
        // Asked while the folder is locked but compared after the unlocking, since a failing
        // QCOMPARE leaves the function at once.
        const QString dir = dataDirIn(program, user);
        if (!locked.isEmpty())
            ::chmod(QFile::encodeName(locked).constData(), 0755); // so that it can be removed
        // The fallback is only a path here: "share" is not created by this test.
        QCOMPARE(dir, beside ? program + "/DANE" : user + "/qbxview/DANE");
    }

    void dataDirInUserDataFolder() {
        QTemporaryDir root;
        const EnvironmentVariable data("XDG_DATA_HOME", QFile::encodeName(root.filePath("share")));
        // The program folder was never made, so this is the "folder missing" case, now with the
        // user's folder taken from the environment.
        QCOMPARE(defaultDataDir(root.filePath("program")), root.filePath("share/qbxview/DANE"));
        QVERIFY(!QFileInfo::exists(root.filePath("share"))); // a query, nothing made
    }
};

QBX_TEST_CLASS(TestFolders)
#include "test_folders.moc"
