#include "shell/settlement.h"

#include <QDir>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "inventory/settlement.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "shell/clearing.h"
#include "shell/presence.h"
#include "shell/restore.h"

namespace shell::settlement {

namespace rules = inventory::settlement;

QString resettleQuestion(const QString& date) { return date + QStringLiteral("日期已经结算过了，还要重新结算吗？"); }

QString settleQuestion(const QString& date) {
  // The copy is always made: the question says so whatever the screen's box shows.  What
  // carries forward is said too, so that "all data" is not read as the stock and balances.
  return QStringLiteral("数据结算前将备份数据库。\r\n\r\n结算日期【") + date +
         QStringLiteral("】及之前的所有数据将被删除。\r\n\r\n库存、往来余额和现金银行余额将作为期初记录（数据结算结转）"
                        "转入结算日期之后，库存数量、未用完的批次、商品资料和系统设置保持不变。") +
         QStringLiteral("\r\n\r\n您确定要进行数据结算吗！");
}

namespace {

QString kindsList(const std::vector<rules::UnfinishedKind>& kinds) {
  QString text;
  for (const rules::UnfinishedKind& k : kinds)
    text += QStringLiteral("\r\n") + k.kind + QStringLiteral("：") + QString::number(k.count) + QStringLiteral("笔") +
            (k.firstNumber.isEmpty() ? QString() : QStringLiteral("，第一笔：") + k.firstNumber);
  return text;
}

}  // namespace

QString unfinishedQuestion(const QString& date) {
  const std::vector<rules::UnfinishedKind> kinds = rules::unfinishedWork(date);
  const std::vector<rules::UnfinishedKind> naming = rules::documentsNamingSettled(date);
  if (kinds.empty() && naming.empty()) return {};
  QString text;
  if (!kinds.empty())
    text = QStringLiteral("结算日期【") + date + QStringLiteral("】及之前还有未完成的业务，结算时将一并删除：\r\n") +
           kindsList(kinds);
  if (!naming.empty())
    text += (text.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) + QStringLiteral("结算日期【") + date +
            QStringLiteral("】之后的下列单据引用了结算时将删除的单据，结算后不能再审核（只能删除），请先审核：\r\n") +
            kindsList(naming);
  return text + QStringLiteral("\r\n\r\n是否继续结算？");
}

QString backupDoneText(const QString& file) {
  return QStringLiteral("备份成功！备份文件保存在：") + QDir::toNativeSeparators(file);
}
QString backupFailedText(const QString& reason) {
  return QStringLiteral("备份失败！数据未做结算。\r\n\r\n") + reason;
}
QString doneText() { return QStringLiteral("结算完成！"); }
QString failedText(const QString& reason) {
  return QStringLiteral("数据结算失败，帐套数据未做任何改动。\r\n\r\n") + reason;
}

QString inUseRefusal(const QDateTime& at) {
  const QStringList others = presence::othersPresent(at);
  if (others.isEmpty()) return {};
  return setInUseText() + QStringLiteral("\r\n\r\n") + others.join(QStringLiteral("，"));
}

void settleInOneTransaction(const QString& date, const QString& runDay, const QDateTime& at) {
  Transaction tx(books::conn());
  // Someone may have signed in between the question and now; the writer lock holds from here.
  const QString refusal = inUseRefusal(at);
  if (!refusal.isEmpty()) throw SqlError(refusal);
  rules::settle(date, runDay);
  tx.commit();
  // The settlement removed most of the rows the planner's statistics describe.
  books::conn().refreshPlannerStatistics();
}

RunResult runSettlement(const QString& date, const QDateTime& at) {
  RunResult result;
  // A run that stops says why, and writes nothing.
  const auto stop = [&result](Outcome outcome, const QString& error, const QString& message) {
    platform::info(message);
    result.outcome = outcome;
    result.error = error;
    return result;
  };
  const LoginState& state = loginState();
  // Another operator signed in refuses it before anything is asked (the questions list what
  // would be deleted); tested again after them, someone may sign in meanwhile.
  if (const QString present = inUseRefusal(at); !present.isEmpty()) return stop(Outcome::InUse, present, present);
  if (rules::settledBefore(date) && !platform::ask(resettleQuestion(date))) return result;
  if (!platform::askDestructive(settleQuestion(date))) return result;
  const QString unfinished = unfinishedQuestion(date);
  if (!unfinished.isEmpty() && !platform::askDestructive(unfinished)) return result;
  const QString refusal = inUseRefusal(at);
  if (!refusal.isEmpty()) return stop(Outcome::InUse, refusal, refusal);
  const BackupResult copy =
      clearing::writeCopy(state.accountSetName + kSettlementCopyMark, state.accountSetDbFile, platform::paths::root(), at);
  if (!copy.ok()) return stop(Outcome::BackupFailed, copy.error, backupFailedText(copy.error));
  result.copyFile = copy.file;
  platform::info(backupDoneText(copy.file));
  try {
    settleInOneTransaction(date, at.toString(platform::kDateFormat), at);
  } catch (const SqlError& e) {
    if (e.commitMayStand()) throw;  // not failed: the application-wide handler says what it may be
    return stop(Outcome::Failed, e.message(), failedText(e.message()));
  }
  platform::info(doneText());
  result.outcome = Outcome::Settled;
  return result;
}

}  // namespace shell::settlement
