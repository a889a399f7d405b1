// The font-set list and the download (Font Download page).
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/fonts/FrmFntProperties.h"
#include "modeltool/forms/Ctl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

void FrmFntDown::FillLetterCombos()
{
    for (QComboBox* list : CmbGF) {
        Ctl::clearList(list);
        for (char16_t letter = u'a'; letter <= u'z'; ++letter)
            Ctl::addItem(list, QString(QChar(letter)));
    }
}

void FrmFntDown::UpdateRotationChoice()
{
    const int free = CmbGF[0]->count();
    if (free == 0) {
        for (int i = 0; i < 2; ++i) {
            CmbGF[i]->setEnabled(false);
            ChkGF[i]->setEnabled(false);
            Option1[i]->setEnabled(false);
        }
        btSelect->setEnabled(false);
        return;
    }
    if (free == 1) {
        // One letter left: one rotation or the other.
        Ctl::setListIndex(CmbGF[0], 0);
        Ctl::setListIndex(CmbGF[1], 0);
        CmbGF[0]->setEnabled(true);
        CmbGF[1]->setEnabled(false);
        for (int i = 0; i < 2; ++i) {
            ChkGF[i]->setVisible(false);
            Option1[i]->setVisible(true);
            Option1[i]->setEnabled(true);
        }
        Ctl::setValue(Option1[0], true);
        return;
    }
    // Two letters or more: a font in each ticked rotation, under two different letters.
    Ctl::setListIndex(CmbGF[0], 0);
    Ctl::setListIndex(CmbGF[1], 1);
    for (int i = 0; i < 2; ++i) {
        CmbGF[i]->setEnabled(Ctl::value(ChkGF[i]) != 0);
        ChkGF[i]->setVisible(true);
        ChkGF[i]->setEnabled(true);
        Option1[i]->setVisible(false);
    }
}

void FrmFntDown::btProperties_Click()
{
    FrmFntProperties::Show(ViewFonts);
}
