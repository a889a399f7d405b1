#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class LauncherRegKey;
class ReadID;
class QComboBox;
class QLabel;
class QPushButton;

// The launcher's window. It lists the ports and printers a label printer can be reached on (the parallel and
// serial ports that open, USB-serial adapters with the model their id stands for, the RX7 printers of the local
// print queues), identifies the printer on the port the user picks and enables only the button of its model (all
// four for a parallel port or a printer it does not know), and starts that model's tool, the program of that name
// beside the launcher, with the port text as its one argument; then the launcher ends. The list takes no keys,
// so a port is chosen with the mouse only.
class Form1 : public QWidget {
public:
    static constexpr char Caption[] = "Zelvanix Nudo Config Tool 2.20";

    Form1();
    ~Form1() override;

    // Fills the port list.
    void Load();

    // The model tool's start: its program beside the launcher, its argument the port text (none when empty).
    // False, after the box "Can't Find " and the command, when it does not start; the window then stays.
    bool LaunchTool(const QString& programName, const QString& portText);

    QComboBox* cmbPort;
    QPushButton* cmdRX7;
    QPushButton* CmdRM3;
    QPushButton* cmdRS5;
    QPushButton* cmdR2;
    QLabel* lbTitle;
    QLabel* lbSelectPort;
    QLabel* lbPortHint;
    QLabel* lbPrinterType;
    QLabel* Image1;

private:
    void design();
    void connectHandlers();
    // Adds the ports of one kind (LPT1-32 or COM1-32) that open; the list's entry count after.
    int ListPorts(bool parallel);
    void EnableModelButtons(const QString& model);

    void cmbPort_Click();
    void cmdR2_Click();
    void cmdRS5_Click();
    void CmdRM3_Click();
    void cmdRX7_Click();

    std::unique_ptr<LauncherRegKey> RegKey_;
    std::unique_ptr<ReadID> ReadID_;
};
