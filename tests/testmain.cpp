#include "testmain.h"

#include <QCoreApplication>
#include <QTest>
#ifdef QBX_TEST_GUI
#include <QApplication>
#endif

namespace qbxtest {

std::vector<Factory> &registry() {
    static std::vector<Factory> classes;
    return classes;
}

} // namespace qbxtest

int main(int argc, char *argv[]) {
#ifdef QBX_TEST_GUI
    QApplication app(argc, argv); // widgets need the GUI application object
#else
    QCoreApplication app(argc, argv);
#endif
    int failures = 0;
    for (const qbxtest::Factory &make : qbxtest::registry()) {
        std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
