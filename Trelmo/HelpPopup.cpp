/*
 * Builds a help text popup: a frameless tooltip-type frame around one word-wrapped plain-text
 * label, styled from a Style, sized to its text and moved to the given screen point. fontOf and
 * colorOf turn the style's font text and colour numbers into Qt values. Any click or key press
 * closes it, and WA_DeleteOnClose then deletes it.
 */
#include "Trelmo/HelpPopup.h"

#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <QVBoxLayout>

namespace {
constexpr int kDefaultMargin = 8;
}

HelpPopup::HelpPopup(const QString& text, const QPoint& position, const Style& style, QWidget* owner)
    : QFrame(owner, Qt::ToolTip | Qt::FramelessWindowHint), label_(new QLabel(text, this)), style_(style)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setObjectName(QStringLiteral("helpPopup"));
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    if (!style.font.trimmed().isEmpty())
        label_->setFont(fontOf(style.font));

    // A colour of -1 keeps the desktop's tooltip colours; the label gets the same palette since it
    // draws the text.
    QPalette colours = palette();
    colours.setColor(QPalette::Window,
                     style.backColor == -1 ? palette().color(QPalette::ToolTipBase) : colorOf(style.backColor));
    colours.setColor(QPalette::WindowText,
                     style.textColor == -1 ? palette().color(QPalette::ToolTipText) : colorOf(style.textColor));
    setPalette(colours);
    setAutoFillBackground(true);
    label_->setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    // Negative margins, such as the Style's default -1, become 8 pixels.
    const auto margin = [](int m) { return m < 0 ? kDefaultMargin : m; };
    layout->setContentsMargins(margin(style.margins.left()), margin(style.margins.top()), margin(style.margins.right()),
                               margin(style.margins.bottom()));
    layout->addWidget(label_);
    // The 400-pixel cap makes long text wrap before adjustSize picks the size.
    label_->setMaximumWidth(400);
    adjustSize();
    move(position);
}

QString HelpPopup::text() const
{
    return label_->text();
}

QFont HelpPopup::fontOf(const QString& fontText)
{
    // "Arial, 10, 0, Bold Italic" gives Arial at 10 pt, bold and italic; the third part is never
    // read.
    const QStringList parts = fontText.split(QLatin1Char(','));
    QFont font;
    if (!parts.value(0).trimmed().isEmpty())
        font.setFamily(parts.value(0).trimmed());
    bool ok = false;
    const double size = parts.value(1).trimmed().toDouble(&ok);
    if (ok && size > 0 && size < 1000)
        font.setPointSizeF(size);
    const QString styles = parts.mid(3).join(QLatin1Char(' '));
    font.setBold(styles.contains(QLatin1String("Bold"), Qt::CaseInsensitive));
    font.setItalic(styles.contains(QLatin1String("Italic"), Qt::CaseInsensitive));
    font.setUnderline(styles.contains(QLatin1String("Underline"), Qt::CaseInsensitive));
    return font;
}

QColor HelpPopup::colorOf(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    // Low byte is red, then green, then blue: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void HelpPopup::mousePressEvent(QMouseEvent*)
{
    close();
}

void HelpPopup::keyPressEvent(QKeyEvent*)
{
    close();
}
