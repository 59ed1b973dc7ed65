/*
 * Turns the records of a mapped workbook into new suppliers or customers in two passes.
 * stagePartners lists the records that hold anything; importPartners then walks the staged rows,
 * checks each one and writes the partner, its opening document, its type and its area. Both passes
 * must get the same sheet and mapping, because the second finds a row's cells again by its record
 * number. The rows of a chunk share a set of taken names and the next code, both refilled when a
 * chunk starts.
 */
#include "masterdata/partnerimport.h"

#include <QSet>

#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/formats.h"
#include "core/numbering.h"
#include "core/rounding.h"
#include "db/pycomm.h"
#include "masterdata/staff.h"
#include "core/oplog.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"

namespace masterdata::partnerimport {

using imports::RowOutcome;
using partners::Kind;

namespace {

// What tells the two wizards apart.  Table and column names come from here, never from input.
struct PartnerImportKind {
  QString table, prefix, typeField, amountCaption, openingNote, nameEmpty, nameTaken;
};

const PartnerImportKind& importKindInfo(Kind kind) {
  static const PartnerImportKind supplier{
      QStringLiteral("jxc_ghsxx"),          QStringLiteral("ghs_"),
      QStringLiteral("gt_name"),            QStringLiteral("期初应付"),
      QStringLiteral("导入时应付款"),       QStringLiteral("导入失败,供货商名称不能为空!"),
      QStringLiteral("导入失败,供货商已经存在!")};
  static const PartnerImportKind customer{
      QStringLiteral("jxc_khxx"),     QStringLiteral("kh_"),          QStringLiteral("kt_name"),
      QStringLiteral("期初应收"),     QStringLiteral("导入时应收款"), QStringLiteral("导入失败,客户名称不能为空!"),
      QStringLiteral("导入失败,客户已经存在!")};
  return kind == Kind::Supplier ? supplier : customer;
}

constexpr qint64 kLastPartnerCode = 999999;

// With "name" this gives ghs_name for a supplier and kh_name for a customer.
QString importField(Kind kind, const char* suffix) { return importKindInfo(kind).prefix + QLatin1String(suffix); }

// The eight fields of the wizard's table.
QStringList partnerFields(Kind kind) {
  // Staging, the title lookup and the scan for error values all go through this list, so a field
  // missing here would be neither mapped nor checked. The type column and z_name carry no partner
  // prefix and are spelled out.
  return {importField(kind, "name"), importField(kind, "lxr"),     importField(kind, "tele"), importField(kind, "lwje"),
          importKindInfo(kind).typeField, QStringLiteral("z_name"), importField(kind, "address"), importField(kind, "note")};
}

// A mapped cell trimmed and cut; an unmapped field is NULL.
QVariant importMappedText(const imports::Sheet& sheet, int record, const QString& title, int length) {
  // The cut is silent: an area of 20 characters, read with length 16, keeps its first 16 and the
  // row is not refused.
  if (title.isEmpty()) return QVariant(QMetaType(QMetaType::QString));
  return sheet.cell(record, title).trimmed().left(length);
}

}  // namespace

QString catalogueTable(Kind kind) { return importKindInfo(kind).table; }

std::vector<imports::StagedRow> stagePartners(Kind kind, const QString& op, const imports::Sheet& sheet,
                                              const QList<imports::MappingRow>& map, bool selectAll) {
  const QMap<QString, QString> titles = imports::sourceTitles(map, partnerFields(kind));
  const QString nameTitle = titles.value(importField(kind, "name"));
  std::vector<std::pair<int, QString>> rows;
  rows.reserve(sheet.records.size());
  for (int r = 0; r < sheet.recordCount(); ++r) {
    // A wholly empty row is no row; one holding anything is listed, and refused if it must be.
    bool holdsAnything = false;
    // Cells are tested untrimmed, so a cell of spaces counts as content. If it is the name cell,
    // importPartners trims it to nothing and refuses the row there.
    for (const QString& t : titles) holdsAnything = holdsAnything || !sheet.cell(r, t).isEmpty();
    if (holdsAnything) rows.emplace_back(r, sheet.cell(r, nameTitle));
  }
  return imports::stageRows(op, rows, selectAll);
}

imports::ImportCounts importPartners(Kind kind, const QString& op, const imports::Sheet& sheet,
                                     const QList<imports::MappingRow>& map, std::vector<imports::StagedRow>& rows) {
  const PartnerImportKind& k = importKindInfo(kind);
  const QMap<QString, QString> titles = imports::sourceTitles(map, partnerFields(kind));
  const auto title = [&](const char* suffix) { return titles.value(importField(kind, suffix)); };
  const QString typeTitle = titles.value(k.typeField);
  const QString zoneTitle = titles.value(QStringLiteral("z_name"));
  // The same for each customer without a recognised level, so it is read once before the walk.
  const QString defaultLevelName = kind == Kind::Customer
                                       ? books::scalar(QStringLiteral("select kt_name from jxc_khtype where kt_sn=?"),
                                                       {partners::kRetailLevel})
                                       : QString();
  const QString nameColumn = importField(kind, "name");
  const QString codeColumn = importField(kind, "sn");
  // Read at the start of each chunk, under the writer lock, and kept up to date by the rows
  // imported: the stored names and the next code.
  QSet<QString> names;
  qint64 nextSn = 0;
  // importRow relies on this having run: before it, nextSn is 0 and no name counts as taken.
  const auto chunkStart = [&] {
    names.clear();
    books::scan(QStringLiteral("select ") + nameColumn + QStringLiteral(" from ") + k.table, {},
                [&](const books::RowView& row) { names.insert(row.text(0)); });
    nextSn = nextMasterCode(k.table, codeColumn).toLongLong();
  };

  const auto importRow = [&](const imports::StagedRow& staged) -> RowOutcome {
    const int r = staged.record;
    // An error value in a mapped cell refuses the row before its text can be taken for data; the
    // first one in field order is reported. Unmapped fields have an empty title and are passed
    // over.
    for (const QString& field : partnerFields(kind)) {
      const QString error = titles.value(field).isEmpty() ? QString() : platform::excel::errorValue(sheet.cell(r, titles.value(field)));
      if (!error.isEmpty()) return RowOutcome::refused(QStringLiteral("导入失败,") + platform::excel::errorCellMessage(error));
    }
    const QString fullName = sheet.cell(r, title("name")).trimmed();
    // Cut before the duplicate test, so the test sees the name as it would be stored: two names
    // alike in their first 128 characters clash, and the second is refused.
    const QString name = fullName.left(128);
    if (name.isEmpty()) return RowOutcome::refused(k.nameEmpty);
    // The characters the partner dialog refuses.
    const QString nameCaption = kind == Kind::Supplier ? QStringLiteral("供货商名称") : QStringLiteral("客户名称");
    for (const auto& [caption, cellTitle] : {std::pair{nameCaption, title("name")}, std::pair{QStringLiteral("所属地区"), zoneTitle},
                                             std::pair{QStringLiteral("联系人"), title("lxr")}, std::pair{QStringLiteral("联系电话"), title("tele")},
                                             std::pair{QStringLiteral("联系地址"), title("address")}, std::pair{QStringLiteral("类别"), typeTitle}}) {
      if (!cellTitle.isEmpty() && hasControlCharacters(sheet.cell(r, cellTitle).trimmed()))
        return RowOutcome::refused(QStringLiteral("导入失败,") + caption + QStringLiteral("不能包含控制字符或无效字符！"));
    }
    if (names.contains(name)) return RowOutcome::refused(k.nameTaken);

    const QString amountText = title("lwje").isEmpty() ? QString() : sheet.cell(r, title("lwje")).trimmed();
    double amount = 0;
    if (!amountText.isEmpty() && !platform::readNumber(amountText, &amount))
      return RowOutcome::refused(QStringLiteral("导入失败,") + k.amountCaption + QStringLiteral("必须为数字!"));
    if (!platform::storableNumber(amount)) return RowOutcome::refused(QStringLiteral("导入失败,") + platform::kNumberOutOfRange);
    // Kept as the partner dialog keeps a typed opening: in the amount decimals.
    amount = roundTo(amount, amountDecimals());
    // An opening of 0 ("0.00", or one that rounds to nothing) is no opening: no document.
    const bool opening = amount != 0;
    // A closed today holds back only rows with an opening; the others are still imported. The test
    // comes before the insert, so nothing of the row has been written when it refuses.
    if (opening)
      if (const QString closed = partners::openingClosedRefusal(); !closed.isEmpty()) return RowOutcome::refused(closed);

    // columns and values match by position, so an entry added to one needs its counterpart at the
    // same place in the other. The type is appended to both further down, giving 14 pairs for a
    // supplier and 15 for a customer.
    QStringList columns = {codeColumn,          nameColumn,          importField(kind, "jm"),     importField(kind, "lxr"),
                           importField(kind, "tele"), importField(kind, "address"), importField(kind, "note"), importField(kind, "lwje"),
                           importField(kind, "default"), importField(kind, "forbid"), QStringLiteral("z_name"),
                           QStringLiteral("ck_sn"), QStringLiteral("ck_name")};
    const QVariant zone = importMappedText(sheet, r, zoneTitle, 16);
    // Past the last code the numbering itself refuses.
    const QString sn = nextSn > kLastPartnerCode ? nextMasterCode(k.table, codeColumn) : QString::number(nextSn);
    QVariantList values = {sn,
                           name,
                           getPyInitialsAnsi(name),
                           importMappedText(sheet, r, title("lxr"), 16),
                           importMappedText(sheet, r, title("tele"), 32),
                           importMappedText(sheet, r, title("address"), 128),
                           importMappedText(sheet, r, title("note"), 200),
                           amount,
                           0,
                           0,
                           zone,
                           staff::kAllWarehousesSn,
                           staff::kAllWarehousesName};
    QString typeName;
    if (kind == Kind::Supplier) {
      const QVariant type = importMappedText(sheet, r, typeTitle, 16);
      typeName = type.toString();
      columns << QStringLiteral("gt_name");
      values << type;
    } else {
      // A type name that matches no level falls back to the retail level, key and name together,
      // instead of refusing the row. If several levels share the name, the one with the lowest id
      // is taken.
      QString levelSn = partners::kRetailLevel;
      QString levelName = defaultLevelName;
      if (!typeTitle.isEmpty()) {
        const QString typed = sheet.cell(r, typeTitle).trimmed().left(16);
        const QString found = books::scalar(QStringLiteral("select kt_sn from jxc_khtype where kt_name=? order by id limit 1"), {typed});
        if (!found.isEmpty()) {
          levelSn = found;
          levelName = typed;
        }
      }
      columns << QStringLiteral("kt_sn") << QStringLiteral("kt_name");
      values << levelSn << levelName;
    }
    // One "?," per value, less the last comma. Only fixed names are joined into the statement;
    // cell text is bound.
    books::exec(QStringLiteral("insert into ") + k.table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                    QStringLiteral(") values (") + QStringLiteral("?,").repeated(values.size()).chopped(1) + QLatin1Char(')'),
                values);
    if (opening) partners::replaceOpeningDocument(kind, sn, amount, k.openingNote);
    // typeName was already cut to 16 characters, so the type list gets the same text as the
    // supplier row. It stays empty for customers, who never add a level.
    if (kind == Kind::Supplier && !typeName.isEmpty() &&
        !books::exists(QStringLiteral("select 1 from jxc_ghstype where gt_name=?"), {typeName}))
      books::exec(QStringLiteral("insert into jxc_ghstype (gt_sn,gt_name,gt_default) values (?,?,0)"),
                  {nextMasterCode(QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn")), typeName});
    ensureZone(zone.toString());
    // Claimed only after the writes above have returned, so a row that fails in them uses up
    // neither its name nor its code. From here on, a later row with the same name is refused.
    names.insert(name);
    ++nextSn;
    if (fullName.size() > name.size()) return RowOutcome::done(QStringLiteral("导入成功,名称超过128个字符,已截断"));
    return RowOutcome::done();
  };
  return imports::walkStagedRows(op, rows, importRow, chunkStart);
}

}  // namespace masterdata::partnerimport
