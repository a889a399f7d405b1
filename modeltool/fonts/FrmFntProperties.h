#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CChrCollection;
class QTextEdit;
class QTreeWidget;

// The font properties pop-up: a small window without caption, just under the selected row of the font-set list,
// that sums up the selected font of the set in a text box. It reads everything when it opens, changes nothing,
// and goes away as soon as it loses the focus (or through FrmOff). One at a time; it is shown modeless and
// without an owner, so the main window stays usable.
class FrmFntProperties : public QWidget {
    Q_OBJECT

public:
    // Opens the pop-up for the selected row of viewFonts, whose rows stand in the order of the font set
    // (MyCommon::CurFontSet), or brings an open one to the front. Without a selected row nothing opens.
    static void Show(QTreeWidget* viewFonts);
    // Closes the pop-up; nothing happens when none is open.
    static void FrmOff();
    // The open pop-up, or nullptr.
    static FrmFntProperties* current();

    // The pop-up's lines for a font of the set and the rotation, memory and range columns of its row: each a label
    // of the language service, four blanks and the value; strike-out and underline are lines of their own, there
    // only when set.
    static QStringList Lines(const CChrCollection& font, const QString& rotation, const QString& memory,
                             const QString& range);

    QTextEdit* Text1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    FrmFntProperties();
    void Form_Load(QTreeWidget* viewFonts, int row);

    bool wasActive_ = false;
    static QPointer<FrmFntProperties> open_;
};
