#pragma once
// The base of the procedure test classes: fresh databases for the class, a rolled-back transaction
// around each case. A class that needs more before each case declares its own init() and calls
// dbs.begin() in it.

#include "tests/procedures/procfixture.h"

#include <QObject>

namespace ProcTest {

class ProcCase : public QObject {
    Q_OBJECT

protected:
    Databases dbs;

private slots:
    void initTestCase() { dbs.setUp(); }
    void cleanupTestCase() { dbs.tearDown(); }
    void init() { dbs.begin(); }
    void cleanup() { dbs.rollback(); }
};

} // namespace ProcTest
