#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The text of an ini file as the system's profile functions see it, one byte per character (Windows-1252, every
// byte kept). Lines end with CR LF, LF or CR. A line whose first non-blank character is "[" starts a section named
// by the text up to the last "]" (blanks and tabs around it removed); lines starting with ";" and blank lines are
// skipped, as are lines before the first section and under a section without a name. Inside a section a line
// with "=" becomes "name=value" with blanks and tabs around both removed (a line with an empty name is skipped);
// any other line is handed on as it stands. A section named again (without regard to case) continues the first
// one, so its lines are read too.
class ProfileText {
public:
    struct Section {
        QString name;
        QStringList lines;
    };

    static std::vector<Section> parse(const QByteArray& bytes);
    // "[name]" and "name=value" lines, each ending CR LF.
    static QByteArray sectionText(const QString& name, const QStringList& lines);
};
