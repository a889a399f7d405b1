#pragma once

class QApplication;

// The one QApplication of a test program, made on first use (the test programs' main comes from GoogleTest) and
// kept until the process ends.
class TestApplication {
public:
    static QApplication& ensure();
};
