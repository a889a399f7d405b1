#pragma once

#include <QIODevice>
#include <QString>

// One line of an 8-bit text file as the runtime's line input reads it: up to CR, CR LF or LF, without the line
// end. At the end of the file it raises error 62 (input past end of file).
QString LineInput(QIODevice& file);
