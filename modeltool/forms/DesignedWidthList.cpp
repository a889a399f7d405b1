#include "modeltool/forms/DesignedWidthList.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>
#include <algorithm>

DesignedWidthList::DesignedWidthList(int characters, QWidget* parent) : QComboBox(parent)
{
    setMinimumContentsLength(characters);
}

QSize DesignedWidthList::sizeHint() const
{
    return designedSize();
}

QSize DesignedWidthList::minimumSizeHint() const
{
    return designedSize();
}

QSize DesignedWidthList::designedSize() const
{
    // The characters as wide as "X" each and an icon beside them, one line high (at least 14 pixels), then the
    // style's frame and arrow around them.
    const QFontMetrics metrics = fontMetrics();
    const QSize icon = iconSize();
    const int textHeight = std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2;
    const QSize contents(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
                         std::max(textHeight, icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}
