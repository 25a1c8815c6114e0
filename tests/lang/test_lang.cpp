/*
 * Checks the printed texts, captions, fixed texts and analysis texts in Polish, English and
 * German. The Polish tables are the reference: their lengths and word columns are pinned by
 * literal values, and the translations are then compared with them. A translation must exist, keep
 * the blanks that place it, fit its room where that matters and contain nothing that looksPolish
 * recognises. Word positions count from 1, and the column-title lines are checked in blocks
 * because their words have to line up one under another.
 */
#include "analysistexts.h"
#include "jezPol.h"
#include "polishwords.h"
#include "testmain.h"
#include "texts.h"

#include <QRegularExpression>
#include <QTest>

#include <set>

using namespace qbx;
using qbxtest::looksPolish;

Q_DECLARE_METATYPE(qbx::Language)

namespace {

// The column (from 1) at which each word of a text starts.
QList<int> wordColumns(const QString &text) {
    QList<int> columns;
    // Only a blank separates words, so punctuation belongs to its word. Two blanks, "ab", a blank
    // and "c" give 3 and 6. The test for i == 0 keeps the look-back from reading before the text.
    for (int i = 0; i < text.size(); ++i)
        if (text[i] != u' ' && (i == 0 || text[i - 1] == u' '))
            columns << i + 1;
    return columns;
}

// The blanks and line breaks a text starts or ends with: they place it in its control.
QString edge(const QString &text, bool atEnd) {
    static const QRegularExpression lead(QStringLiteral("^[ \\r\\n]*"));
    static const QRegularExpression trail(QStringLiteral("[ \\r\\n]*$"));
    // Both patterns also match nothing, so a text without outer blanks yields an empty string
    // instead of a failed match. A text made of blanks alone is returned whole at either end.
    return (atEnd ? trail : lead).match(text).captured();
}

const Language translations[] = {Language::English, Language::German};

// The column-title lines printed one above the other: each translated word starts where a
// Polish word of its block starts, or one blank after the word before it (a phrase).
const QList<QList<int>> headingBlocks = {
    {1001, 1002},       {1005, 1006, 1007},       {1010, 1011, 1012},
    {1013, 1014, 1015}, {1020, 1021, 1022, 1023}, {1020, 1024, 1025, 1026},
    {1030, 1031, 1032}, {1033, 1034, 1035},       {1040, 1041}};

} // namespace

class TestLang : public QObject {
    Q_OBJECT

private slots:
    void answersOnlyWhilePolishIsDown() {
        // With no language set, or with an id that has no entry such as 1003 or 0, printText
        // answers with this error word. Its own blanks are part of the answer.
        QCOMPARE(printText(1060, Language::None), QString::fromUtf8(" błąd "));
        QCOMPARE(printText(1060, Language::Polish), QString::fromUtf8("Podpis sędziego głównego"));
        QCOMPARE(printText(1003, Language::Polish), QString::fromUtf8(" błąd "));
        QCOMPARE(printText(0, Language::Polish), QString::fromUtf8(" błąd "));
        // Pins the table's size, so adding or removing a printed text means changing this number
        // too.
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
        // A line of 95 blanks: it has no words but still keeps its width.
        QTest::newRow("1012") << 1012 << 95 << QList<int>{};
        QTest::newRow("1014") << 1014 << 107 << QList<int>{8, 27, 49, 62, 69, 88, 98};
        QTest::newRow("1022") << 1022 << 155
                              << QList<int>{12, 21, 23, 40, 51, 69, 77, 89, 97, 109, 117, 129, 142};
        // Three words repeat every 20 columns: 67, 71, 74, then 87, 91, 94, up to 154.
        QTest::newRow("1026") << 1026 << 155 << QList<int>{67,  71,  74,  87,  91,  94,  107, 111,
                                                           114, 127, 131, 134, 147, 151, 154};
        QTest::newRow("1035") << 1035 << 107 << QList<int>{86, 90, 93, 98, 102, 105};
        // Four words repeat every 41 columns: 2, 14, 17, 28, then 43, 55, 58, 69 and so on.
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

    void everyTextInEveryLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("English") << Language::English;
        QTest::newRow("German") << Language::German;
    }
    void everyTextInEveryLanguage() {
        QFETCH(Language, language);
        const auto &polish = polishPrintTexts();
        const auto &table = printTexts(language);
        // The sizes must agree because the loop walks the Polish ids; an extra entry in the
        // translation would not be met there.
        QCOMPARE(table.size(), polish.size());
        for (const PrintTextEntry &p : polish) {
            const QString text = printText(p.id, language);
            // A translation must be blank exactly where the Polish text is blank, and it must not
            // be the error word, which would mean that the id was not found.
            const QString pl = printText(p.id, Language::Polish);
            QVERIFY2(text != QStringLiteral(" błąd ") &&
                         !text.trimmed().isEmpty() == !pl.trimmed().isEmpty(),
                     qPrintable(QString::number(p.id)));
            // A column-title line keeps its width; every text its blanks at both ends.
            // Column-title lines keep their width (their columns are checked below); a word
            // printed right-aligned in a row fits the Polish one's room.
            if (p.id >= 1001 && p.id <= 1041) {
                QCOMPARE(text.size(), pl.size());
            } else {
                // These two are the disqualification words, 15 and 8 characters long in Polish, so
                // a translation may be shorter but not longer.
                if (p.id == 1070 || p.id == 1071)
                    QVERIFY(text.size() <= pl.size());
                QCOMPARE(edge(text, false), edge(pl, false));
                QCOMPARE(edge(text, true), edge(pl, true));
            }
            QVERIFY2(!looksPolish(text), qPrintable(text));
        }
        // An unknown id gives the Polish error word in the translations as well, which is why the
        // check above can use it to detect a gap.
        QCOMPARE(printText(1003, language), QString::fromUtf8(" błąd "));

        // The same targets in the same order, each with a text that keeps its blanks.
        const auto &polishSet = polishCaptionSet();
        const auto &set = captionSet(language);
        // Comes before the loop, which reads both sets by the same index.
        QCOMPARE(set.size(), polishSet.size());
        for (size_t i = 0; i < set.size(); ++i) {
            QCOMPARE(set[i].target, polishSet[i].target);
            QCOMPARE(set[i].component, polishSet[i].component);
            QCOMPARE(set[i].index, polishSet[i].index);
            QVERIFY(!set[i].text.trimmed().isEmpty());
            QCOMPARE(edge(set[i].text, false), edge(polishSet[i].text, false));
            QCOMPARE(edge(set[i].text, true), edge(polishSet[i].text, true));
            QVERIFY2(!looksPolish(set[i].text), qPrintable(set[i].text));
        }

        std::set<QString> seen;
        for (const TextEntry &e : fixedTexts()) {
            const QString pl = QString::fromUtf16(e.polish);
            // The Polish text is the key by which textIn finds a translation, so a second entry
            // with the same text would be ambiguous.
            QVERIFY2(seen.insert(pl).second, qPrintable(pl)); // one entry per text
            const QString text = textIn(language, e.polish);
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(pl));
            QCOMPARE(edge(text, false), edge(pl, false));
            QCOMPARE(edge(text, true), edge(pl, true));
            QVERIFY2(!looksPolish(text), qPrintable(text));
            QCOMPARE(textIn(Language::Polish, e.polish), pl);
            // Without a language a fixed text stays Polish, unlike printText, which answers with
            // the error word.
            QCOMPARE(textIn(Language::None, e.polish), pl);
        }
    }

    // The race analysis: every text in each language, none Polish; the statistics table's
    // column headings of figures fit the room of the Polish ones.
    void analysisTextsInEveryLanguage_data() { everyTextInEveryLanguage_data(); }
    void analysisTextsInEveryLanguage() {
        QFETCH(Language, language);
        // Count closes the enumeration, so texts added before it are covered without changing this
        // loop.
        for (int id = 0; id < int(AnalysisText::Count); ++id) {
            const QString pl = analysisText(AnalysisText(id), Language::Polish);
            const QString text = analysisText(AnalysisText(id), language);
            QVERIFY2(!text.trimmed().isEmpty() && !looksPolish(text), qPrintable(text));
            QCOMPARE(edge(text, false), edge(pl, false));
            QCOMPARE(edge(text, true), edge(pl, true));
            const bool names =
                id == int(AnalysisText::ColumnSurname) || id == int(AnalysisText::ColumnFirstName);
            // The range relies on the order of the enumerators: a new one placed between
            // ColumnStartNo and ColumnMarked falls under the width limit unless it is excluded
            // like the two name columns.
            if (id >= int(AnalysisText::ColumnStartNo) && id <= int(AnalysisText::ColumnMarked) &&
                !names)
                QVERIFY2(text.size() <= pl.size(), qPrintable(text + " / " + pl));
        }
    }

    void columnTitlesKeepTheirColumns_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QList<int>>("block");
        for (Language l : translations)
            for (const QList<int> &block : headingBlocks)
                QTest::addRow("%s %d", l == Language::English ? "en" : "de", block.first())
                    << l << block;
    }
    void columnTitlesKeepTheirColumns() {
        QFETCH(Language, language);
        QFETCH(QList<int>, block);
        // Gathers the word starts of all Polish lines in the block, so a translated word may line
        // up with a word of another line. Id 1020 belongs to two blocks and has to fit the columns
        // of each.
        QSet<int> starts;
        for (int id : block)
            for (int column : wordColumns(printText(id, Language::Polish)))
                starts.insert(column);
        for (int id : block) {
            const QString text = printText(id, language);
            for (int column : wordColumns(text)) {
                // Columns count from 1, so column - 2 is the character just before the word and
                // column - 3 the one before that. A word at column 8 continues a phrase if text[6]
                // is blank and text[5] is not. After two or more blanks it counts as a new column
                // and must match a Polish start.
                const bool phrase =
                    column > 2 && text[column - 2] == u' ' && text[column - 3] != u' ';
                QVERIFY2(starts.contains(column) || phrase,
                         qPrintable(QStringLiteral("%1 at %2: %3").arg(id).arg(column).arg(text)));
            }
        }
    }

    void languageCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("language"); // -1: none
        QTest::newRow("pl") << "pl" << int(Language::Polish);
        QTest::newRow("en") << "en" << int(Language::English);
        QTest::newRow("de") << "de" << int(Language::German);
        // Codes are matched exactly, in lower case and in their two-letter form.
        QTest::newRow("upper case") << "EN" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("name") << "english" << -1;
    }
    void languageCodes() {
        QFETCH(QString, code);
        QFETCH(int, language);
        const std::optional<Language> l = languageFromCode(code);
        QCOMPARE(l ? int(*l) : -1, language);
        // A recognised code must also come back unchanged from its language.
        if (l)
            QCOMPARE(languageCode(*l), code);
    }

    void fixedWords() {
        const QString heading = printText(1005, Language::Polish);
        // The trailing blanks belong to the heading's fixed width, so they are compared along with
        // the word.
        QVERIFY(heading.startsWith("Miej.") && heading.endsWith("Czas   "));
        QCOMPARE(printText(1061, Language::Polish), QString("   grupa "));
        QCOMPARE(printText(1065, Language::Polish), QString::fromUtf8("   FINAŁ  wyniki"));
        QCOMPARE(printText(1070, Language::Polish), QString("dyskwalifikacja"));
        QCOMPARE(printText(1071, Language::Polish), QString("dyskwal."));
    }
};

QBX_TEST_CLASS(TestLang)
#include "test_lang.moc"
