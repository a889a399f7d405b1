// Character range and code page: which printer codes go into the font being composed, and which character each
// code stands for.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/FontRanges.h"
#include "modeltool/fonts/FrmCharSet.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "modeltool/fonts/cfnt.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/forms/Hourglass.h"
#include "platform/base/ComError.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// The code pages of the list in table order; the blanks inside the texts are part of them.
const char* const CodePageEntries[] = {
    "US DOS 437",
    "Greek  DOS 737",
    "WE/Latin1 DOS 850",
    "DOS 851",
    "Latin2 DOS 852",
    "Cyrillic  DOS 855",
    "MS-Portuguese  DOS 860",
    "MS-Icelandic DOS 861",
    "Hebrew  DOS 862",
    "MS-Canadian French  DOS 863",
    "Arabic  DOS 864",
    "MS-Nordic   DOS 865",
    "MS-Russian  DOS 866",
    "IBM Greek  DOS 869",
    "Latin2  Windows 1250",
    "Cyrillic   Windows 1251",
    "Greek   Windows 1253",
    "Latin5 (Turkish) Windows 1254",
    "Hebrew  Windows 1255",
    "Arabic Windows 1256",
};

// The code-page number an entry ends with ("US DOS 437" gives 437); 13 when its last four characters are no
// number.
int32_t codePageNumber(const QString& entry)
{
    bool isNumber = false;
    const int32_t n = entry.right(4).trimmed().toInt(&isNumber);
    if (!isNumber)
        throw ComError::standard(ErrorNumbers::TypeMismatch);
    return n;
}

} // namespace

void FrmFntDown::LoadCodeTable(bool asciiOnly)
{
    ::LoadCodeTable(asciiOnly, CodePageMap, MyCommon::CodeTable, MyCommon::CurFontDef());
}

void FrmFntDown::CmbFCodePage_Click()
{
    AsciiOnlyCodePage = false;
    try {
        const QString entry = CmbFCodePage->currentText();
        int32_t n = CodePages::AsciiCodePage;
        if (entry != CodePages::asciiChoice())
            n = codePageNumber(entry);
        else
            AsciiOnlyCodePage = true;
        CodePageMap = CodePages::text(n);
        LoadCodeTable(AsciiOnlyCodePage);
        // The characters come from the new table, also when the position stays.
        Ctl::setListIndex(cmbRange, AsciiOnlyCodePage ? 0 : FontRanges::FullPosition);
    } catch (const ComError& e) {
        if (e.number() != ErrorNumbers::TypeMismatch)
            ErrorBox::Show(e, 2);
    }
}

void FrmFntDown::cmbRange_Click()
{
    SetOutputRange();
}

void FrmFntDown::SetOutputRange()
{
    BtBrowse->setEnabled(false);
    const int at = cmbRange->currentIndex();
    if (at == FontRanges::FullPosition && AsciiOnlyCodePage) {
        // The 96 codes of the ASCII choice hold no full range.
        Ctl::setListIndex(cmbRange, 0);
        return;
    }
    if (at == FontRanges::CustomPosition) {
        // The characters stay as they are until the picker changes them.
        BtBrowse->setEnabled(true);
        return;
    }
    if (at < 0 || at >= FontRanges::FixedCount)
        return;
    const FontRanges::Fixed& range = FontRanges::FixedRanges[at];
    SelectRange(range.from, range.to);
    MyCommon::RangeName = QString::fromLatin1(range.name);
    MyCommon::RangeText = cmbRange->itemText(at);
    MyCommon::RangeCode = range.code;
}

void FrmFntDown::SelectRange(int32_t from, int32_t to)
{
    CChrCollection& def = MyCommon::CurFontDef();
    def.Clear();
    if (from > to)
        return;
    const QList<int32_t>& table = MyCommon::CodeTable;
    if (from < 0 || to >= table.size())
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange);
    for (int32_t i = from; i <= to; ++i) {
        const int32_t code = i + CodePages::FirstCode;
        if (!def.FindItem(code))
            def.AddItem(0, 0, code, table[i]);
    }
}

void FrmFntDown::FillCodePageList()
{
    for (const char* entry : CodePageEntries)
        Ctl::addItem(CmbFCodePage, QString::fromLatin1(entry));
}

void FrmFntDown::FilterCodePagesWhenShown()
{
    if (SSTab1->currentIndex() != PageFontSelection) {
        codePagesPending_ = true;
        return;
    }
    const Hourglass hourglass;
    FilterCodePages();
}

void FrmFntDown::FilterCodePages()
{
    codePagesPending_ = false;
    try {
        Ctl::clearList(CmbFCodePage);
        Ctl::addItem(CmbFCodePage, CodePages::asciiChoice());
        FillCodePageList();

        TFontDownloader& renderer = Renderer();
        renderer.setFontname(MyCommon::CurFont().CFaceName());
        renderer.setFontStyle(0);
        renderer.setFontUnderline(false);
        renderer.setFontStrikeout(false);
        renderer.SetupFont();

        // The ASCII entry is never tested; a page the face cannot render leaves the list, and the next one takes
        // its place.
        int at = 1;
        while (at < CmbFCodePage->count()) {
            bool ok = true;
            try {
                const QString table = CodePages::text(codePageNumber(CmbFCodePage->itemText(at)));
                const QList<int32_t> codes = CodePages::codeList(table);
                renderer.IsCharsetSupported(codes, int32_t(codes.size()), ok);
            } catch (const ComError& e) {
                // A page that could not be tested stays.
                if (e.number() != ErrorNumbers::InvalidProcedureCall)
                    throw;
                ok = true;
            }
            if (ok)
                ++at;
            else
                Ctl::removeItem(CmbFCodePage, at);
        }
        Ctl::setListIndex(CmbFCodePage, 0);
    } catch (const ComError& e) {
        // The filter ends where it is: the pages not yet tested stay, and none is chosen.
        ErrorBox::Show(e, 2);
    }
}

void FrmFntDown::EnableFontControls(bool enable)
{
    CmbFCodePage->setEnabled(enable);
    cmbRange->setEnabled(enable);
    btSelect->setEnabled(enable && (CmbGF[0]->isEnabled() || CmbGF[1]->isEnabled()));
    BtBrowse->setEnabled(false);
}

void FrmFntDown::LstFnt_Validate(bool& /*Cancel*/)
{
    const Hourglass hourglass;
    EnableFontControls(false);
    FilterCodePages();
    EnableFontControls(true);
}

void FrmFntDown::BtBrowse_Click()
{
    FrmCharSet picker(CmbFCodePage->currentText(), cmbRange, this);
    picker.exec();
}
