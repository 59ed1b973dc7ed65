#pragma once
#include <QDateTime>
#include <QString>

#include "shell/backup.h"

// The data settlement of the account set in use, without the screen.
//
// Nothing is settled without a verified copy of the set first, written into the program's
// folder and announced; a copy that fails stops the run with its reason.  The settlement
// itself is one transaction (inventory::settlement::settle): it happens entirely or not at
// all, and other operators' writes wait for it.  It is refused while another sign-in is
// present in the set (shell::presence), tested before the copy and again inside the
// transaction.
namespace shell::settlement {

enum class Outcome {
  Settled,       // the books are closed up to the date
  Declined,      // the operator answered No to one of the questions
  InUse,         // another operator is signed in: nothing was copied or written
  BackupFailed,  // the copy could not be written: nothing was settled
  Failed,        // the settlement failed and was rolled back
};

struct RunResult {
  Outcome outcome = Outcome::Declined;
  QString copyFile;  // the verified copy written before settling
  QString error;     // why it failed
};

// The texts of the run.
QString resettleQuestion(const QString& date);  // date + "日期已经结算过了，还要重新结算吗？"
QString settleQuestion(const QString& date);    // "数据结算前将备份数据库。…您确定要进行数据结算吗！"
// The unfinished work up to the date by kind, with counts and first numbers, and the unchecked
// documents after the date that name a document the settlement deletes; "" when none.
QString unfinishedQuestion(const QString& date);
QString backupDoneText(const QString& file);    // "备份成功！备份文件保存在：" + file
QString backupFailedText(const QString& reason);
QString doneText();                             // "结算完成！"
QString failedText(const QString& reason);


// "" when nobody else is signed in to the set in use at `at`; otherwise the refusal
// (shell::setInUseText() and who is signed in).
QString inUseRefusal(const QDateTime& at);

// The settlement in one transaction that repeats the presence test first; `runDay` is
// recorded as the day of the run.  Raises SqlError (a refusal inside it as well).
void settleInOneTransaction(const QString& date, const QString& runDay, const QDateTime& at);

// The whole dialogue of "确定结算" with the signed-in set: the re-settlement question (when a
// run for the date or a later one is recorded), the settlement question, the unfinished
// work, the presence test, the verified copy and its announcement, the settlement and
// "结算完成！" after the commit.  Messages go through the shared message service.
RunResult runSettlement(const QString& date, const QDateTime& at);

}  // namespace shell::settlement
