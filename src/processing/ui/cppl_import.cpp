/*
 * Sets up the two bill imports on the common Excel line dialog, which gets its texts, review
 * columns and three callbacks from one variant. The callbacks stage the rows of a file, list the
 * staged rows for review and import them, each for the import kind chosen at construction.
 */
#include "processing/ui/cppl_import.h"

#include "processing/bomimport.h"

namespace processing::ui {

namespace {

// The callbacks capture kind and product by value, as they run long after this function has
// returned.
documents::ui::ExcelLinesVariant bomVariant(BomImportKind kind, const QString& product) {
  // Picks the template and the review columns: five for one product, seven for many, where product
  // number and name come first.
  const bool one = kind == BomImportKind::OneProduct;
  return {.caption = QStringLiteral("产品配料导入"),
          .templateFile = one ? QStringLiteral("配料信息模板.xlsx") : QStringLiteral("产品配料信息模板.xlsx"),
          .stage = [kind, product](const QString& path) { return stageBomRows(kind, product, readBomSheet(path, kind)); },
          .reviewTitle = QStringLiteral("选择要导入的配料"),
          .notes = QStringLiteral(
              "1、Excel文件的格式必须与软件提供的Excel模板一致；\n"
              "2、点击“打开文件”选择要导入的Excel文件，然后点击“下一步”；\n"
              "3、检查每行的导入标志：✔表示数据正确，！表示数据存在问题但可导入，✘表示不可导入；\n"
              "4、确认无误后点击“导入”完成导入；\n"
              "5、配料将导入到所选的成品或半成品中，以配料编号为准，配料名称可以不填。"),
          .reviewColumns = one ? QStringList{QStringLiteral("配料编号"), QStringLiteral("配料名称"), QStringLiteral("配料数量"),
                                             QStringLiteral("配料仓库"), QStringLiteral("提示信息")}
                               : QStringList{QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("配料编号"),
                                             QStringLiteral("配料名称"), QStringLiteral("配料数量"), QStringLiteral("配料仓库"),
                                             QStringLiteral("提示信息")},
          .review = [kind] { return stagedBomReview(kind); },
          .importStaged = [kind, product](const documents::ExcelStaging& read) {
            return importStagedBom(kind, product, read);
          }};
}

}  // namespace

TF_Cppl_Import::TF_Cppl_Import(const QString& product, QWidget* parent)
    : ExcelLinesDialog(bomVariant(BomImportKind::OneProduct, product), docs::DocTarget{}, parent) {
  setObjectName(QStringLiteral("TF_Cppl_Import"));
}

// No product is passed; here the rows name their own.
TF_Cppl_Import2::TF_Cppl_Import2(QWidget* parent)
    : ExcelLinesDialog(bomVariant(BomImportKind::ManyProducts, {}), docs::DocTarget{}, parent) {
  setObjectName(QStringLiteral("TF_Cppl_Import2"));
}

}  // namespace processing::ui
