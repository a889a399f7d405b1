// The font-set list and the font download (Font Download page).
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/fonts/FrmFntProperties.h"

void FrmFntDown::btProperties_Click()
{
    FrmFntProperties::Show(ViewFonts);
}
