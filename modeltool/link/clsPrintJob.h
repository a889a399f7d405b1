#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>

// One job of a printer's queue, a snapshot taken when the list was loaded (modAPI::LoadPrintJobs), with the
// four controls of the job. Status holds the spooler's status bits (see the constants); StatusStr their words.
class clsPrintJob : public QObject {
    Q_OBJECT
public:
    // Status bits.
    static constexpr int32_t Paused = 0x1;
    static constexpr int32_t Error = 0x2;
    static constexpr int32_t Deleting = 0x4;
    static constexpr int32_t Spooling = 0x8;
    static constexpr int32_t Printing = 0x10;
    static constexpr int32_t Offline = 0x20;
    static constexpr int32_t PaperOut = 0x40;
    static constexpr int32_t Printed = 0x80;

    // The words of the set bits, each with a blank after it, in the order Deleting, Error, Offline, PaperOut,
    // Paused, Printed, Printing, Spooling ("Error Printing " for 0x12).
    static QString StatusWords(int32_t status);

    clsPrintJob() = default;

    // "_" & printer name & "." & job id: the job's key in its list.
    QString Key() const { return Key_; }
    void setKey(const QString& v) { Key_ = v; }
    int32_t JobId() const { return JobId_; }
    void setJobId(int32_t v) { JobId_ = v; }
    // Keeps a copy of a raw job record.
    void setAPIInfo(const QByteArray& record) { APIInfo_ = record; }
    QString PrinterName() const { return PrinterName_; }
    void setPrinterName(const QString& v) { PrinterName_ = v; }
    QString MachineName() const { return MachineName_; }
    void setMachineName(const QString& v) { MachineName_ = v; }
    QString UserName() const { return UserName_; }
    void setUserName(const QString& v) { UserName_ = v; }
    QString Document() const { return Document_; }
    void setDocument(const QString& v) { Document_ = v; }
    QString Datatype() const { return Datatype_; }
    void setDatatype(const QString& v) { Datatype_ = v; }
    QString StatusStr() const { return StatusStr_; }
    void setStatusStr(const QString& v) { StatusStr_ = v; }
    int32_t Status() const { return Status_; }
    void setStatus(int32_t v) { Status_ = v; }
    int32_t Priority() const { return Priority_; }
    void setPriority(int32_t v) { Priority_ = v; }
    int32_t Position() const { return Position_; }
    void setPosition(int32_t v) { Position_ = v; }
    int32_t TotalPages() const { return TotalPages_; }
    void setTotalPages(int32_t v) { TotalPages_ = v; }
    int32_t PagesPrinted() const { return PagesPrinted_; }
    void setPagesPrinted(int32_t v) { PagesPrinted_ = v; }
    // The spooler's submission time (UTC).
    QDateTime Submitted() const { return Submitted_; }
    void setSubmitted(const QDateTime& v) { Submitted_ = v; }

    // Job control through the spooler; JobUpdated follows each, whether the spooler took it or not.
    void CancelPrinting();
    void PausePrinting();
    void ResumePrinting();
    void RestartPrinting();

signals:
    void JobUpdated();

private:
    QString Key_;
    int32_t JobId_ = 0;
    QByteArray APIInfo_;
    QString PrinterName_;
    QString MachineName_;
    QString UserName_;
    QString Document_;
    QString Datatype_;
    QString StatusStr_;
    int32_t Status_ = 0;
    int32_t Priority_ = 0;
    int32_t Position_ = 0;
    int32_t TotalPages_ = 0;
    int32_t PagesPrinted_ = 0;
    QDateTime Submitted_;
};
