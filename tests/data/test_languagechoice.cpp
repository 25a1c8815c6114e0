/*
 * Checks that the chosen language is kept in a settings file in the user's configuration folder
 * and read back from there. A missing file, an unknown language or unreadable content gives
 * Polish, and a save that cannot be done reports failure.
 */
#include "languagechoice.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace qbx;

// Lets the test table carry a Language as a column.
Q_DECLARE_METATYPE(qbx::Language)

class TestLanguageChoice : public QObject {
    Q_OBJECT

private slots:
    // The user's configuration folder, as a HOME of a test points it.
    void keptInTheUsersConfigurationFolder() {
        QTemporaryDir home;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        // The variable matters only for this call and is put back before the first check, because
        // a failing check returns at once.
        const QString path = LanguageChoiceFile::defaultPath();
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(path, home.filePath("config/qbxview/qbxview.conf"));
        const LanguageChoiceFile choice(path);
        QCOMPARE(choice.load(), Language::Polish); // the first start
        QVERIFY(choice.save(Language::German));
        QVERIFY(QFile::exists(path)); // its folder made on the way
        // A new object reads the file, so the answer cannot come from the state of the one that
        // saved.
        QCOMPARE(LanguageChoiceFile(path).load(), Language::German);
    }

    void readBack_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Language>("language");
        QTest::newRow("English") << QByteArray("[General]\nlanguage=en\n") << Language::English;
        QTest::newRow("German") << QByteArray("[General]\nlanguage=de\n") << Language::German;
        QTest::newRow("Polish") << QByteArray("[General]\nlanguage=pl\n") << Language::Polish;
        QTest::newRow("another language")
            << QByteArray("[General]\nlanguage=fr\n") << Language::Polish;
        QTest::newRow("no key") << QByteArray("[General]\nother=1\n") << Language::Polish;
        // The length is given because the content starts with a zero byte, where a plain C string
        // would end.
        QTest::newRow("not a settings file")
            << QByteArray("\x00\xff\x13garbage", 10) << Language::Polish;
    }
    void readBack() {
        QFETCH(QByteArray, content);
        QFETCH(Language, language);
        QTemporaryDir dir;
        const QString path = dir.filePath("qbxview.conf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closing flushes the content to disk before load opens the file.
        f.close();
        QCOMPARE(LanguageChoiceFile(path).load(), language);
    }

    void aFolderThatCannotBeWrittenKeepsNothing() {
        // Folders cannot be created in /proc, not even by root.
        const LanguageChoiceFile choice("/proc/qbxview-test/qbxview.conf");
        QVERIFY(!choice.save(Language::English));
        QCOMPARE(choice.load(), Language::Polish);
        QTemporaryDir dir;
        // This folder is writable, so it is the value None that is refused, and no file may
        // appear.
        QVERIFY(!LanguageChoiceFile(dir.filePath("a.conf")).save(Language::None));
        QVERIFY(!QFile::exists(dir.filePath("a.conf")));
    }
};

QBX_TEST_CLASS(TestLanguageChoice)
#include "test_languagechoice.moc"
