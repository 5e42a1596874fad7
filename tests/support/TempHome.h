#pragma once
// A fresh temporary DOVRIMA_HOME for one test; removed with the fixture.

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dv::test {

class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Base fixture: every test gets its own home.
class HomeTest : public ::testing::Test {
protected:
    TempHome home;
};

}  // namespace dv::test
