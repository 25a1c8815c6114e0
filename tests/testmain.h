#pragma once

// Several QtTest classes in one test program per layer: each file registers its class
// with QBX_TEST_CLASS, and testmain.cpp runs them all, or the one named first on the
// command line (CTest runs each class on its own that way).

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace qbxtest {

using Factory = std::function<std::unique_ptr<QObject>()>;

struct TestClass {
    const char *name;
    const QMetaObject *meta; // lists the test functions without making the object
    Factory make;
};

std::vector<TestClass> &registry();

struct Registration {
    explicit Registration(TestClass c) { registry().push_back(std::move(c)); }
};

} // namespace qbxtest

// tests/CMakeLists.txt finds the classes by this exact spelling, one class per use.
#define QBX_TEST_CLASS(Class)                                                                      \
    static const qbxtest::Registration registration##Class(                                        \
        {#Class, &Class::staticMetaObject, [] {                                                    \
             return std::unique_ptr<QObject>(new Class); /* NOLINT(bugprone-macro-parentheses) */  \
         }});
