#pragma once

#include <QComboBox>

// A drop-down list as wide as its designed number of characters whatever its entries are (installed faces, printer
// names): the width Qt gives a list with the minimum-contents-length policy and room for an icon. That policy
// builds the list's pop-up when it is set, which for a window of a dozen lists was a good part of building the
// window; this list builds its pop-up when it is first opened.
class DesignedWidthList : public QComboBox {
public:
    explicit DesignedWidthList(int characters, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize designedSize() const;
};
