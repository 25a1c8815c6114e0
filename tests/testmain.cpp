/*
 * Runs the registered test classes one after another in a single process and folds their results
 * into one exit status. Classes enter the registry during static initialization, so main() finds
 * it complete, first rejects duplicate names with status 2, then looks for a class name in the
 * first argument. Listing requests are answered before an application object exists; otherwise
 * each chosen class is made, run by QTest and destroyed before the next.
 */
#include "testmain.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QTest>
#ifdef QBX_TEST_GUI
#include <QApplication>
#endif

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace qbxtest {

// Built on the first call, because registrations in other files may run before this file's own
// statics would be initialized.
std::vector<TestClass> &registry() {
    static std::vector<TestClass> classes;
    return classes;
}

} // namespace qbxtest

namespace {

const qbxtest::TestClass *findClass(const char *name) {
    for (const qbxtest::TestClass &c : qbxtest::registry())
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// The functions QTest would run, as its own -functions lists them for one class.
void printFunctions(const qbxtest::TestClass &c) {
    static const std::set<std::string> fixtures = {"initTestCase", "cleanupTestCase", "init",
                                                   "cleanup"};
    // Starting at methodOffset() leaves out the slots inherited from QObject. Of scripts and
    // scripts_data, only scripts is printed.
    for (int i = c.meta->methodOffset(); i < c.meta->methodCount(); ++i) {
        const QMetaMethod m = c.meta->method(i);
        const std::string name = m.name().toStdString();
        if (m.access() != QMetaMethod::Private || m.methodType() != QMetaMethod::Slot ||
            m.parameterCount() != 0 || fixtures.count(name) != 0 ||
            (name.size() > 5 && name.compare(name.size() - 5, 5, "_data") == 0))
            continue;
        std::printf("%s %s\n", c.name, name.c_str());
    }
}

bool hasArg(int argc, char *argv[], const char *arg) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], arg) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char *argv[]) {
    std::set<std::string> names;
    // findClass() returns the first match, so a second class of the same name could not be chosen.
    for (const qbxtest::TestClass &c : qbxtest::registry())
        if (!names.insert(c.name).second) {
            std::fprintf(stderr, "%s: test class %s registered twice\n", argv[0], c.name);
            return 2;
        }

    // "CLASS [QTest arguments]" runs that class alone; anything else goes to every class.
    const qbxtest::TestClass *only = argc > 1 ? findClass(argv[1]) : nullptr;
    // After a class name these options are left to QTest.
    if (only == nullptr) {
        if (hasArg(argc, argv, "-classes")) {
            for (const qbxtest::TestClass &c : qbxtest::registry())
                std::printf("%s\n", c.name);
            return 0;
        }
        if (hasArg(argc, argv, "-functions")) {
            for (const qbxtest::TestClass &c : qbxtest::registry())
                printFunctions(c);
            return 0;
        }
        if (hasArg(argc, argv, "-help") || hasArg(argc, argv, "--help")) {
            std::printf("Usage: %s [CLASS] [options] [testfunction[:testdata]]...\n"
                        " CLASS      : run only this test class (-classes lists them)\n"
                        " -classes   : list the test classes\n"
                        " -functions : list CLASS FUNCTION for every class\n\n"
                        "QTest's own options for each class:\n",
                        argv[0]);
            std::fflush(stdout);
        }
    }

    // QTest reads the arguments after the class name as if they were the whole line.
    std::vector<char *> args(argv, argv + argc);
    if (only != nullptr)
        args.erase(args.begin() + 1);
    // The copied range stops before argv's closing null, so it is added again and left out of
    // count: {prog, CLASS, scripts} gives count 2.
    args.push_back(nullptr);
    int count = int(args.size()) - 1;

#ifdef QBX_TEST_GUI
    QApplication app(count, args.data()); // widgets need the GUI application object
#else
    QCoreApplication app(count, args.data());
#endif
    // Exit statuses are commonly cut to eight bits, where 256 failures would read as success,
    // hence the plain 0 or 1 below.
    int failures = 0;
    for (const qbxtest::TestClass &c : qbxtest::registry()) {
        if (only != nullptr && only != &c)
            continue;
        std::unique_ptr<QObject> test = c.make();
        failures += QTest::qExec(test.get(), count, args.data());
    }
    return failures == 0 ? 0 : 1;
}
