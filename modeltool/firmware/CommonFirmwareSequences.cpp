/*
 * Defines the two default firmware write sequences as fixed chains of FirmwareSteps calls.
 * Progress totals come from the image lengths. Each image is announced by a record and then sent,
 * with status texts and waits between the stages. procedures() packs both functions into a
 * FirmwareProcedures, and each sequence returns what finish reports.
 */
#include "modeltool/firmware/CommonFirmwareSequences.h"

#include "modeltool/firmware/FirmwareImages.h"
#include "modeltool/firmware/FirmwareRecord.h"
#include "modeltool/firmware/FirmwareSteps.h"

using Token = FirmwareSteps::Token;

int32_t CommonFirmwareSequences::ToCartridge(FirmwareSteps& s, const FirmwareImages& im)
{
    const int64_t card = im.card.length;
    const int64_t board = im.board.length;
    // Progress counts the bytes of all three images. For example, card 100000, board 400000 and
    // boot 20000 give a total of 520000.
    s.setTotal(card + board + im.boot.length);
    s.open();
    s.setDone(0);
    s.status(QStringLiteral("Cardfirm.bin"));
    // This card record is the only record in either sequence sent without the token.
    s.writeRecord(QStringLiteral("f1"), im.card, Token::Without);
    s.writeImage(im.card);
    s.setDone(card);
    s.pump();
    s.status(QStringLiteral("Boardfirm.bin"));
    s.writeRecord(QStringLiteral("g1"), im.board, Token::With);
    s.wait(3);
    s.writeImage(im.board);
    s.setDone(card + board);
    s.pump();
    s.pump();
    s.wait(3);
    s.status(QStringLiteral("Bootload.bin"));
    s.writeRecord(QStringLiteral("h2"), im.boot, Token::With);
    s.writeImage(im.boot);
    s.status(QStringLiteral("Done"));
    return s.finish();
}

int32_t CommonFirmwareSequences::ViaBootloader(FirmwareSteps& s, const FirmwareImages& im)
{
    const int64_t board = im.board.length;
    s.setTotal(board + im.boot.length);
    s.open();
    s.setDone(0);
    s.status(QStringLiteral("Bootloader mode..."));
    // The wake-up line goes out before any record, while the status says the printer is entering
    // boot loader mode.
    s.write(FirmwareRecord::WakeUpLine());
    s.wait(3);
    s.status(QStringLiteral("Boardfirm.bin"));
    s.writeRecord(QStringLiteral("gA"), im.board, Token::With);
    s.wait(3);
    s.writeImage(im.board);
    // Progress reaches the board length before the long wait, so the board shows as sent while the
    // update runs.
    s.setDone(board);
    s.status(QStringLiteral("Updating, wait..."));
    // The boot loader writes the board image to its flash meanwhile.
    s.wait(40);
    s.pump();
    s.status(QStringLiteral("Bootload.bin"));
    s.writeRecord(QStringLiteral("hB"), im.boot, Token::With);
    s.writeImage(im.boot);
    s.setDone(board + im.boot.length);
    s.pump();
    s.status(QStringLiteral("Done"));
    return s.finish();
}
