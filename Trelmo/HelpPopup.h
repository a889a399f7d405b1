#pragma once

#include <QFrame>
#include <QMargins>
#include <QString>
#include <cstdint>

class QLabel;

// A text popup of the help: a borderless box at a screen position, with its own colours, margins and font, that
// goes away at the next click or key press.
class HelpPopup : public QFrame {
    Q_OBJECT

public:
    struct Style {
        int32_t textColor = -1; // colour values 0x00BBGGRR; -1 for the desktop's tooltip colours
        int32_t backColor = -1;
        QMargins margins{-1, -1, -1, -1}; // -1 for the default margin
        // "face, size, charset, Bold Italic Underline"; empty parts keep the default.
        QString font;
    };

    HelpPopup(const QString& text, const QPoint& position, const Style& style, QWidget* owner);

    QString text() const;
    const Style& style() const { return style_; }

    // The font a font text describes.
    static QFont fontOf(const QString& fontText);
    // A colour value (0x00BBGGRR).
    static QColor colorOf(int32_t value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label_;
    Style style_;
};
