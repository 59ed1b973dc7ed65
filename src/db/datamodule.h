#pragma once
#include <QString>
#include <map>
#include <memory>

#include "db/database.h"
#include "db/identity.h"
#include "platform/excel/workbook.h"
#include "platform/excel/workbooktable.h"

// The workbook chosen for an import.  The connection text is chosen by the file's
// extension: ".xls" (in any letter case) opens through the old-format reader, anything
// else through the Office Open XML reader (the reader itself goes by the file's content).
// It connects on first use: listing its tables or opening Q_Excel.  Failures throw
// platform::excel::WorkbookError with a message for the operator.
struct ExcelConnection {
  enum class Kind { None, Xls, Xlsx };
  Kind kind = Kind::None;
  QString path;
  QString connectionText;
  bool connected = false;
  std::shared_ptr<platform::excel::Workbook> book;

  // The workbook's sheets as tables ("Sheet1$"), in workbook order.
  QStringList tables();
  // The open workbook (connecting when needed).
  platform::excel::Workbook& workbook();
  void close();
};

// The one place where the program touches a database: the account set's connection,
// the account-set list, the import workbook, the named query slots and the handler of
// errors no screen caught.  There is exactly one, reached through dm().
class TF_DataModule {
 public:
  TF_DataModule();
  ~TF_DataModule();

  Connection ADOConn{QStringLiteral("ADOConn")};      // the current account set
  Connection ADOConnZT{QStringLiteral("ADOConnZT")};  // the account-set list data/codeinfo.dll
  ExcelConnection XLSConn;                             // the workbook of an import

  // The rows of the chosen sheet of an import workbook, read through XLSConn: open it with
  // openQuery(Q_Excel, "select * from [" + sheet + "]") and walk it like a query.
  platform::excel::WorkbookTable Q_Excel;

  // A named query slot, made on first use: QueryTmp, QueryTmp2, QuerySelect, QueryTmpZT,
  // QueryXtzt, Q_Ghsxx, Q_Khxx, Q_GoodsPrin, Q_Tempspxf, Q_JhImport, or any other
  // name a screen uses (those run on the account set's connection).
  Query& query(const QString& name);

  QString queryScalar(const QString& sql, const QVariantList& params = {});
  // A statement without a result.  With values, inside a PostgreSQL transaction, it goes to
  // the server with the next statement or the commit, where its failure surfaces.
  void execSql(const QString& sql, const QVariantList& params = {});
  Query& openSelect(const QString& sql, const QVariantList& params = {});
  void openQuery(Query& query, const QString& sql, const QVariantList& params = {});
  // Opens the import workbook's table on XLSConn (connecting it); throws WorkbookError.
  void openQuery(platform::excel::WorkbookTable& table, const QString& sql);
  void dropTableIfExists(const QString& table);

  // Connects ADOConn to data/<fileName>, or to the PostgreSQL database a locator names.
  void connectAccountDb(const QString& fileNameOrLocator);
  // Closes the account set's query slots and its connection.
  void closeAccountDb();
  void connectAccountSetList();
  void closeAccountSetList();
  void prepareExcelConnection(const QString& workbookPath);
  void closeExcelConnection(const QString& workbookPath = {});
  void setStartupInfo();

  // Closes every query and connection; the program calls it before it ends.
  void closeAll();

  // Creation: makes a read-only data/jxc.mdb writable and connects to it.
  void DataModuleCreate();

  enum class HandlerOutcome { Shown, Exit };
  // The application-wide handler of errors that no screen caught: the message is shown
  // in lower case; a message naming jxc.mdb means the default database is unusable and
  // the program must end after saying so.
  HandlerOutcome ApplicationEvents1Exception(const QString& message);

 private:
  std::map<QString, std::unique_ptr<Query>> queries_;
};

// The data module of the running program.
TF_DataModule& dm();
