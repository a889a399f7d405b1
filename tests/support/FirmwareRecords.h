#pragma once

#include <QByteArray>
#include <QtGlobal>

// What the firmware tests expect on the wire, spelled out here rather than taken from the code under test.
namespace firmwaretest {
// The tests' own access token: the program's built-in value never shows in test output.
inline const QByteArray testToken = "TestToken16Chars";
// The line that wakes the printer's boot loader.
inline const QByteArray wakeUp("\r\n^Boot\n", 8);

// An image of size bytes, a pattern starting at first.
QByteArray image(int size, char first);
// A record as the printer expects it: command, length and CR, then the token and CR unless token is false.
QByteArray rec(const char* command, qsizetype length, bool token = true);
// Stores the test token where the program reads it; false when that failed.
bool storeTestToken();
} // namespace firmwaretest
