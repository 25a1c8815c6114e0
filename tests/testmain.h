#pragma once

// Several QtTest classes in one test program per layer: each file registers its class
// with QBX_TEST_CLASS, and testmain.cpp runs them all.

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace qbxtest {

using Factory = std::function<std::unique_ptr<QObject>()>;
std::vector<Factory> &registry();

struct Registration {
    explicit Registration(Factory f) { registry().push_back(std::move(f)); }
};

} // namespace qbxtest

#define QBX_TEST_CLASS(Class)                                                                      \
    static const qbxtest::Registration registration##Class(                                        \
        [] { return std::unique_ptr<QObject>(new Class); });
