#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

// The character picker: the characters of the code table (MyCommon::CodeTable) in a grid of 14 columns and 16
// rows, drawn in the face and style being composed. A click toggles a character in the definition being composed
// (MyCommon::CurFontDef), the range buttons add fixed ranges, and holding the right button shows the character
// under the pointer enlarged. Every choice goes straight into the definition and the range values (a custom
// range), so closing the picker in any way keeps it; closing with nothing chosen sets the main window's range list
// to the full range.
//
// The picker is shown modally. Its controls carry their design names and the text ids of their captions (Tag).
class FrmCharSet : public QDialog {
    Q_OBJECT

public:
    static constexpr int Columns = 14;
    static constexpr int Rows = 16;

    // codePage: the text of the main window's code-page list. rangeList: the main window's output-range list.
    FrmCharSet(const QString& codePage, QComboBox* rangeList, QWidget* parent = nullptr);
    ~FrmCharSet() override;

    // Runs the opening (Form_Load) once; showing the picker runs it too when nothing did before.
    void Load();

    // Public members, in this order.
    void BtClear_Click();
    void BtExtended_Click();
    void BtLwCase_Click();
    void BtNumeric_Click();
    void BtStandard_Click();
    void BtUpCase_Click();
    // Closes the picker.
    void FrmOff();

    // The cell of a point of the grid box (whole pixels) for cells of w by h pixels: column 0 to 13 and row 0 to
    // 15, so a point on the grid's right or bottom edge stays in the last column or row.
    static int CellIndex(int x, int y, int w, int h);
    // Cell size of the last drawing.
    int cellWidth() const { return w_; }
    int cellHeight() const { return h_; }
    // The grid as last drawn.
    const QImage& gridImage() const { return grid_; }

    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QLineEdit* TxtCodePage = nullptr;
    QLineEdit* TxtCode = nullptr;
    QGroupBox* Frame7 = nullptr;
    QPushButton* BtStandard = nullptr;
    QPushButton* BtExtended = nullptr;
    QPushButton* BtLwCase = nullptr;
    QPushButton* BtUpCase = nullptr;
    QPushButton* BtNumeric = nullptr;
    QPushButton* BtClear = nullptr;
    QPushButton* BtHelp = nullptr;
    std::array<QLabel*, 7> Lb1{}; // captions: 5 the printer code, 6 the code page
    QPushButton* cmdOk = nullptr;

protected:
    void Form_Load();
    void Form_Unload();
    void Picture1_MouseDown(int Button, int Shift, int X, int Y);
    void Picture1_MouseMove(int Button, int Shift, int X, int Y);
    void Picture1_MouseUp(int Button, int Shift, int X, int Y);
    void TxtCodePage_KeyPress(int& KeyAscii);
    void cmdOk_Click();
    void BtHelp_Click();

    void showEvent(QShowEvent* event) override;
    // Every way of closing (OK, the close box, Escape, FrmOff) passes here.
    void done(int result) override;

private:
    // The last index of the code table: 223, or 95 for the ASCII choice.
    int32_t upperBound() const;
    void DrawGrid();
    void SelectRange(int32_t first, int32_t last);
    // The span of the fixed range at this position of the range list (FontRanges).
    void SelectFixedRange(int position);
    void SelectCell(int col, int row, int32_t index);
    void DeselectCell(int col, int row, int32_t index);
    void DrawCell(int col, int row, int32_t index, bool chosen);
    void ShowSelection();
    void ApplyLanguage();
    void ShowMagnifier(int x, int y);
    // Draws one character of the table into its cell, clipped to it.
    void drawCharacter(QPainter& painter, int col, int row, int32_t index);
    // The grid box shows the image as drawn so far.
    void showGrid();
    void setCustomRange();
    // No range chosen: name, text and code empty.
    void clearRange();

    QString codePage_;
    QPointer<QComboBox> rangeList_;
    QFont gridFont_;
    QFont magnifierFont_;
    QImage grid_;
    int w_ = 0;
    int h_ = 0;
    bool loaded_ = false;
    bool unloaded_ = false;
};
