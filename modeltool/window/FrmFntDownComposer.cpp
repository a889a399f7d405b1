// The font composer.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontObjects.h"

void FrmFntDown::FillWidthList()
{
    // The width list, with the range and unit lists, belongs to the font composer, which fills it here.
}

void FrmFntDown::LoadCodeTable(bool asciiOnly)
{
    ::LoadCodeTable(asciiOnly, CodePageMap, MyCommon::CodeTable, MyCommon::CurFontDef());
}
