#pragma once

// Makes the one QApplication of a test program on first use; it lives until the program ends. Widgets need it,
// and GoogleTest's main does not make one.
void ensureQtApp();
