#pragma once

class QApplication;

// The one application object of a test program, the programs' own (ToolApplication), made on first use and kept
// until the process ends.
class TestApplication {
public:
    static QApplication& ensure();
};
