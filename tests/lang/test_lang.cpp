#include "jezPol.h"
#include "testmain.h"

#include <QTest>

using namespace qbx;

namespace {

// The column (from 1) at which each word of a text starts.
QList<int> wordColumns(const QString &text) {
    QList<int> columns;
    for (int i = 0; i < text.size(); ++i)
        if (text[i] != u' ' && (i == 0 || text[i - 1] == u' '))
            columns << i + 1;
    return columns;
}

} // namespace

class TestLang : public QObject {
    Q_OBJECT

private slots:
    void answersOnlyWhilePolishIsDown() {
        QCOMPARE(printText(1060, Language::None), QString::fromUtf8(" błąd "));
        QCOMPARE(printText(1060, Language::Polish), QString::fromUtf8("Podpis sędziego głównego"));
        QCOMPARE(printText(1003, Language::Polish), QString::fromUtf8(" błąd "));
        QCOMPARE(printText(0, Language::Polish), QString::fromUtf8(" błąd "));
        QCOMPARE(polishPrintTexts().size(), size_t(39));
    }

    void texts_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("words");
        QTest::newRow("16") << 16 << 42 << QList<int>{1, 6, 8, 16, 28, 36, 42};
        QTest::newRow("1001") << 1001 << 101 << QList<int>{2, 9, 28, 51, 67, 90};
        QTest::newRow("1005") << 1005 << 106 << QList<int>{1, 50, 63, 70, 78, 88, 100};
        QTest::newRow("1007") << 1007 << 106 << QList<int>{87, 91, 94, 99, 102, 105};
        QTest::newRow("1012") << 1012 << 95 << QList<int>{};
        QTest::newRow("1014") << 1014 << 107 << QList<int>{8, 27, 49, 62, 69, 88, 98};
        QTest::newRow("1022") << 1022 << 155
                              << QList<int>{12, 21, 23, 40, 51, 69, 77, 89, 97, 109, 117, 129, 142};
        QTest::newRow("1026") << 1026 << 155 << QList<int>{67,  71,  74,  87,  91,  94,  107, 111,
                                                           114, 127, 131, 134, 147, 151, 154};
        QTest::newRow("1035") << 1035 << 107 << QList<int>{86, 90, 93, 98, 102, 105};
        QTest::newRow("1041") << 1041 << 121
                              << QList<int>{2, 14, 17, 28, 43, 55, 58, 69, 84, 96, 99, 110};
        QTest::newRow("1066") << 1066 << 27 << QList<int>{4, 14, 20};
    }
    void texts() {
        QFETCH(int, id);
        QFETCH(int, length);
        QFETCH(QList<int>, words);
        const QString text = printText(id, Language::Polish);
        QCOMPARE(text.size(), length);
        QCOMPARE(wordColumns(text), words);
    }

    void fixedWords() {
        const QString heading = printText(1005, Language::Polish);
        QVERIFY(heading.startsWith("Miej.") && heading.endsWith("Czas   "));
        QCOMPARE(printText(1061, Language::Polish), QString("   grupa "));
        QCOMPARE(printText(1065, Language::Polish), QString::fromUtf8("   FINAŁ  wyniki"));
        QCOMPARE(printText(1070, Language::Polish), QString("dyskwalifikacja"));
        QCOMPARE(printText(1071, Language::Polish), QString("dyskwal."));
    }
};

QBX_TEST_CLASS(TestLang)
#include "test_lang.moc"
