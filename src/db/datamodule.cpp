/*
 * Holds the program's database access behind one object, reached through dm(). Screens ask for a
 * query slot by name or pass SQL text, and the work runs on the account set's connection, except
 * for two slots that belong to the account-set list. Slots point at their connection, so each
 * switch or shutdown closes the slots first and the connection after them. An import takes a
 * separate path: prepareExcelConnection() records the workbook, and the first read opens it.
 */
#include "db/datamodule.h"

#include <QFile>
#include <QFileInfo>

#include "platform/messages.h"
#include "platform/paths.h"

ProgramIdentity& programIdentity() {
  static ProgramIdentity identity;
  return identity;
}

TF_DataModule& dm() {
  // Lives for the whole run and is never destroyed: the program closes it with closeAll()
  // while the application object and the SQL drivers still exist.
  static TF_DataModule* module = new TF_DataModule;
  return *module;
}

TF_DataModule::TF_DataModule() = default;
TF_DataModule::~TF_DataModule() { closeAll(); }

// Slots go before the connections they point to, and Q_Excel before the workbook it reads.
// References handed out by query() end here, since the slots themselves are destroyed;
// closeAccountDb() only closes them.
void TF_DataModule::closeAll() {
  queries_.clear();
  ADOConn.close();
  ADOConnZT.close();
  Q_Excel.close();
  XLSConn = ExcelConnection();
}

namespace {
const std::map<QString, QString>& defaultStatements() {
  static const std::map<QString, QString> statements = {
      {QStringLiteral("QueryXtzt"), QStringLiteral("select * from jxc_xtzt order by id ")},
      {QStringLiteral("Q_Ghsxx"), QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0  order by id")},
      {QStringLiteral("Q_Khxx"), QStringLiteral("select * from jxc_khxx where kh_forbid=0 order by id")},
  };
  return statements;
}
}  // namespace

// A slot keeps its object, and so the last SQL set on it, between calls: the first query("Q_Khxx")
// makes it with the default text, later calls return the same object. The default text is not put
// back. Each slot is held by pointer, so a reference stays good while others are added.
Query& TF_DataModule::query(const QString& name) {
  auto it = queries_.find(name);
  if (it != queries_.end()) return *it->second;
  // The connection is fixed when the slot is made. Only these two names read the account-set list;
  // a new slot for that list must be added here or it will run on the account set.
  Connection* conn = (name == QStringLiteral("QueryTmpZT") || name == QStringLiteral("QueryXtzt")) ? &ADOConnZT : &ADOConn;
  const auto def = defaultStatements().find(name);
  auto q = std::make_unique<Query>(conn, def != defaultStatements().end() ? def->second : QString());
  Query& ref = *q;
  queries_.emplace(name, std::move(q));
  return ref;
}

QString TF_DataModule::queryScalar(const QString& sql, const QVariantList& params) {
  return ADOConn.scalar(sql, params);
}

void TF_DataModule::execSql(const QString& sql, const QVariantList& params) {
  // A bound write nobody reads back waits inside a PostgreSQL transaction (Connection::
  // execDeferred); a text without values (a schema change, several statements) runs at once.
  if (params.isEmpty())
    ADOConn.exec(sql, params);
  else
    ADOConn.execDeferred(sql, params);
}

// Every call shares the one QuerySelect slot, so a second call replaces the rows of the first,
// even through a reference kept from it. Finish reading before calling again, or use a slot of
// your own.
Query& TF_DataModule::openSelect(const QString& sql, const QVariantList& params) {
  Query& q = query(QStringLiteral("QuerySelect"));
  q.setSql(sql, params);
  q.open();
  return q;
}

void TF_DataModule::openQuery(Query& q, const QString& sql, const QVariantList& params) {
  q.setSql(sql, params);
  q.open();
}

void TF_DataModule::openQuery(platform::excel::WorkbookTable& table, const QString& sql) {
  table.setSql(sql);
  table.open(XLSConn.workbook());
}

void TF_DataModule::dropTableIfExists(const QString& table) {
  // Standard on both engines; never an error for a missing table, and on PostgreSQL it
  // does not spoil an open transaction the way a failed probe would.
  try {
    ADOConn.exec(QStringLiteral("drop table if exists ") + table);
  } catch (const SqlError&) {
  }
}

// Only slots on ADOConn are closed, so QueryXtzt and QueryTmpZT keep their rows while the account
// set changes. A locator is passed on as it stands; anything else is taken as a file name under
// the data folder.
void TF_DataModule::connectAccountDb(const QString& fileNameOrLocator) {
  for (auto& [name, q] : queries_)
    if (q->connection() == &ADOConn) q->close();
  if (isPostgresLocator(fileNameOrLocator))
    ADOConn.openPostgres(fileNameOrLocator, Connection::SchemaMode::MustExist);
  else
    ADOConn.openSqliteFile(platform::paths::data(fileNameOrLocator));
}

void TF_DataModule::closeAccountDb() {
  for (auto& [name, q] : queries_)
    if (q->connection() == &ADOConn) q->close();
  ADOConn.close();
}

void TF_DataModule::connectAccountSetList() {
  closeAccountSetList();
  ADOConnZT.openSqliteFile(platform::paths::data(QStringLiteral("codeinfo.dll")));
}

void TF_DataModule::closeAccountSetList() {
  for (auto& [name, q] : queries_)
    if (q->connection() == &ADOConnZT) q->close();
  ADOConnZT.close();
}

// The old workbook is closed first because workbook() opens a file only when none is held:
// otherwise the new path would still serve the old book. Nothing is opened here, so a bad file
// shows up at the first read.
void TF_DataModule::prepareExcelConnection(const QString& workbookPath) {
  closeExcelConnection(workbookPath);
  XLSConn.path = workbookPath;
  // Only the last extension counts, in any case: "Stock.XLS" gives "xls" and the first branch,
  // while "stock.xls.xlsx" or a name without an extension takes the second.
  if (QFileInfo(workbookPath).suffix().toLower() == QStringLiteral("xls")) {
    XLSConn.kind = ExcelConnection::Kind::Xls;
    XLSConn.connectionText = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + workbookPath +
                             QStringLiteral(";Extended Properties=excel 8.0;Persist Security Info=False");
  } else {
    XLSConn.kind = ExcelConnection::Kind::Xlsx;
    XLSConn.connectionText = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + workbookPath +
                             QStringLiteral(";Extended Properties='Excel 12.0;IMEX=1;HDR=YES';Persist Security Info=False;");
  }
}

// The path and kind stay in XLSConn, so a later read opens the same workbook again. The argument
// is not used.
void TF_DataModule::closeExcelConnection(const QString&) {
  Q_Excel.close();
  XLSConn.close();
}

QStringList ExcelConnection::tables() { return workbook().tableNames(); }

platform::excel::Workbook& ExcelConnection::workbook() {
  if (!book) {
    // If opening throws, book stays empty and connected stays false, so the next call tries again.
    book = platform::excel::Workbook::open(path);
    connected = true;
  }
  return *book;
}

void ExcelConnection::close() {
  book.reset();
  connected = false;
}

void TF_DataModule::setStartupInfo() {
  ProgramIdentity& id = programIdentity();
  id.brandWord = QStringLiteral("Quillmar");
  id.versionLabel = QStringLiteral("2023V1");
  id.makerName = QStringLiteral("Quillmar软件工作室");
  id.makerShortName = QStringLiteral("Quillmar");
  id.makerPhone = QStringLiteral("400-800-5731");
  id.makerWeb = QStringLiteral("https://verinto.quillmar.cn");
}

// The write permission is added before connecting, since SQLite cannot write to a read-only file.
// The other permission bits are kept, and a missing file skips this step.
void TF_DataModule::DataModuleCreate() {
  const QString path = platform::paths::data(QStringLiteral("jxc.mdb"));
  QFileInfo info(path);
  if (info.exists() && !info.isWritable()) {
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
  }
  connectAccountDb(QStringLiteral("jxc.mdb"));
}

// Matching on the lower-case copy lets "JXC.MDB" count as well. Exit is only returned: ending the
// program is left to the caller.
TF_DataModule::HandlerOutcome TF_DataModule::ApplicationEvents1Exception(const QString& message) {
  const QString lower = message.toLower();
  if (!lower.contains(QStringLiteral("jxc.mdb"))) {
    platform::plain(lower, platform::kInfoTitle);
    return HandlerOutcome::Shown;
  }
  platform::plain(QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"), platform::kInfoTitle);
  return HandlerOutcome::Exit;
}
