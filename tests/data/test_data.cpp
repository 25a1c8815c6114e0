#include <QTest>
class TestData : public QObject { Q_OBJECT };
QTEST_APPLESS_MAIN(TestData)
#include "test_data.moc"
