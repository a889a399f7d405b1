// The preview: the sample text drawn in the font being composed.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/cfnt.h"
#include "platform/base/Cp1252.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>

void FrmFntDown::TxtText_Change()
{
    RefreshPreview();
}

void FrmFntDown::RefreshPreview()
{
    // The box grows with the window: the sample is centred in the box as it is now.
    PreviewRect = QRect(QPoint(0, 0), picfont->contentsRect().size());
    // Each change of face, size or style draws the sample in a font of its own, and start-up makes several: a
    // page out of sight has its sample drawn once, when it is shown.
    if (SSTab1->currentIndex() != PageFontSelection) {
        previewStale_ = true;
        return;
    }
    previewStale_ = false;
    if (PreviewRect.isEmpty())
        return;
    QPixmap surface(PreviewRect.size());
    surface.fill(picfont->palette().color(QPalette::Window));
    {
        QPainter painter(&surface);
        DrawData(&painter);
    }
    picfont->setPixmap(surface);
}

void FrmFntDown::DrawData(QPainter* hDC)
{
    if (!hDC || !hDC->isActive())
        return;
    hDC->save();
    hDC->setFont(MyCommon::CurFont().hFont());
    hDC->setBackgroundMode(Qt::TransparentMode);
    hDC->setPen(picfont->palette().color(QPalette::WindowText));
    // The sample goes through the 8-bit code page first, as the printer's text would: a character it lacks is
    // drawn as its "?".
    const QString sample = Cp1252::decode(Cp1252::encode(TxtText->text()));
    // One line, centred both ways and cut at the edges of the rectangle.
    hDC->drawText(PreviewRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, sample);
    hDC->restore();
}

void FrmFntDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isLoaded())
        RefreshPreview();
}
