// Writes each model tool's language file from the tables of texts the four tools share (read in the order given).
// Table lines: id TAB models TAB English TAB German, where models is "*" or a comma list such as "RM3,R2";
// "#" starts a comment line. The file is written in the document text format, one element per language and
// one element per text id, as the tools read it.
#include "Trelmo/Doc.h"
#include "platform/base/Cp1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>
#include <map>

namespace {

struct Text {
    QStringList models;
    QString english;
    QString german;
};

bool appliesTo(const Text& t, const QString& model)
{
    return t.models.contains(QStringLiteral("*")) || t.models.contains(model);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: nudo-langgen MODEL OUTPUT TABLE...\n");
        return 2;
    }
    const QString model = QString::fromLocal8Bit(argv[1]);
    // Several lines of one id apply to different models; the last that applies wins.
    std::map<int, Text> texts;
    for (int arg = 3; arg < argc; ++arg) {
        QFile table(QString::fromLocal8Bit(argv[arg]));
        if (!table.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "nudo-langgen: cannot read %s\n", argv[arg]);
            return 1;
        }
        int lineNumber = 0;
        for (const QByteArray& raw : table.readAll().split('\n')) {
            ++lineNumber;
            const QString line = QString::fromUtf8(raw).remove(QLatin1Char('\r'));
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.split(QLatin1Char('\t'));
            bool ok = false;
            const int id = f.value(0).toInt(&ok);
            if (f.size() != 4 || !ok) {
                std::fprintf(stderr, "%s:%d: expected id, models, English and German separated by tabs\n", argv[arg],
                             lineNumber);
                return 1;
            }
            Text t{f[1].split(QLatin1Char(','), Qt::SkipEmptyParts), f[2], f[3]};
            for (QString& m : t.models)
                m = m.trimmed();
            for (const QString& s : {t.english, t.german}) {
                for (QChar c : s) {
                    if (!Cp1252::canEncode(c)) {
                        std::fprintf(stderr, "%s:%d: a character the 8-bit code page lacks\n", argv[arg], lineNumber);
                        return 1;
                    }
                }
            }
            if (appliesTo(t, model))
                texts[id] = t;
        }
    }

    const ComPtr<Doc> doc = makeCom<Doc>();
    QString rootKey;
    doc->Add(QString(), enumRelationship(2), rootKey, QStringLiteral("Texts"));
    for (const auto& [language, pick] :
         {std::pair{QStringLiteral("English"), &Text::english}, std::pair{QStringLiteral("German"), &Text::german}}) {
        QString languageKey;
        doc->Add(rootKey, iagChild, languageKey, language);
        for (const auto& [id, t] : texts) {
            QString key;
            doc->Add(languageKey, iagChild, key, QString::number(id), Variant(t.*pick));
        }
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    const QByteArray bytes = Cp1252::encode(doc->WriteXML(true));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "nudo-langgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
