#pragma once
#include <QString>
#include <optional>

#include "core/ui/adminui.h"
#include "masterdata/goods.h"
#include "masterdata/goodsclasses.h"
#include "masterdata/goodsunits.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class NumberEdit;
namespace platform::grid {
class DataGrid;
}

namespace masterdata {

class GoodsClassTree;

// The goods add dialog "增加商品" and modify dialog "修改商品" share this base: the two tabs
// (basic fields; auxiliary units and extra barcodes), the class panel with the editable class
// tree, the attribute combos with their list buttons, the commission kinds, the picture
// commands, and the save that walks the checks (refusals shown, questions asked) before the
// rule stores everything in one transaction.
class GoodsEditDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  // Add (an empty code) or modify the goods of that code.
  GoodsEditDialog(goods::Opener opener, const QString& code, QWidget* parent);

  bool modifying() const { return !modifyCode_.isEmpty(); }
  goods::Opener opener() const { return opener_; }

  // "保存(F5)".
  void save();
  // The class panel: shown by the button beside the class field; "确认" takes the tree's
  // current class (the root: nothing happens).
  void showClassPanel();
  void confirmClass();
  GoodsClassTree* classTree() const { return tree_; }
  // The paste of a copied goods (catalogue only).
  void pasteFrom(qint64 sourceId);
  // The list buttons: the list of that attribute, which writes its choice back here.
  void openUnitList();
  void openSpecList();
  void openColourList();
  void openShelfList();
  // The unit and barcode commands of the second tab.
  void addUnit();
  void modifyUnit();
  void deleteUnit();
  void addBarcode();
  void modifyBarcode();
  void deleteBarcode();
  // Picture commands: "拍照(&X)", "浏览(&Y)" with a chosen file, "清除(&Z)".
  void takePhoto();
  void browsePicture(const QString& file);
  void clearPicture();

  // The code of the goods saved last ("" while none was saved).
  const QString& savedCode() const { return savedCode_; }
  // What the fields hold now.
  goods::GoodsEntry entry() const;
  goods::Prices prices() const;
  QString baseUnit() const;
  QString mainBarcode() const;

 protected:
  // A click on the add dialog's class field shows the class panel.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void fillCombos();
  static void selectKept(QComboBox* combo, const QString& text);
  void clearFields(bool keepChoices);
  void applyVisibility();
  void loadGoods();
  void reloadUnits();
  void setCommissionKind(int kind);
  void showPicture(const QString& path);
  void chooseClass(const goodsclasses::ClassRow& row);
  goodsunits::Context unitContext(bool modifyRow, const QString& grid) const;
  static void refill(QComboBox* combo, const QStringList& items, const QString& select);

  goods::Opener opener_;
  QString modifyCode_;
  qint64 id_ = 0;
  QString classCode_;
  qint64 classId_ = 0;
  bool cameraPending_ = false;
  QString savedCode_;

  QTabWidget* pages_ = nullptr;
  QWidget* classPanel_ = nullptr;
  GoodsClassTree* tree_ = nullptr;
  QLineEdit* gcName_ = nullptr;
  QLineEdit* code_ = nullptr;
  QLineEdit* name_ = nullptr;
  QCheckBox* nameWarning_ = nullptr;
  QComboBox* type_ = nullptr;
  QLineEdit* barcode_ = nullptr;
  QComboBox* spec_ = nullptr;
  QComboBox* colour_ = nullptr;
  QComboBox* unit_ = nullptr;
  QComboBox* shelf_ = nullptr;
  NumberEdit* openingQty_ = nullptr;
  QWidget* warehousePanel_ = nullptr;
  QComboBox* warehouse_ = nullptr;
  NumberEdit* minStock_ = nullptr;
  NumberEdit* purchase_ = nullptr;
  NumberEdit* sale_ = nullptr;
  QCheckBox* fixedCost_ = nullptr;
  NumberEdit* levels_[5] = {};
  NumberEdit* retail_ = nullptr;
  QComboBox* commissionKind_ = nullptr;
  NumberEdit* commission_ = nullptr;
  QLabel* commissionCaption_ = nullptr;
  QLabel* commissionUnit_ = nullptr;
  QCheckBox* sameCommission_ = nullptr;
  NumberEdit* labour_ = nullptr;
  QLineEdit* maker_ = nullptr;
  QLineEdit* remark_ = nullptr;
  QCheckBox* gift_ = nullptr;
  QLineEdit* picturePath_ = nullptr;
  QLabel* picture_ = nullptr;
  platform::grid::DataGrid* units_ = nullptr;
  platform::grid::DataGrid* barcodes_ = nullptr;
  QList<QWidget*> hiddenBy_[7];
};

// Opens the add dialog for an opener other than the catalogue; the new goods' code (the
// goods-add entry of the document screens and pickers).
std::optional<QString> addGoodsDialog(goods::Opener opener, QWidget* parent);

}  // namespace masterdata

class TF_Spxxgl_Add : public masterdata::GoodsEditDialog {
  Q_OBJECT
 public:
  explicit TF_Spxxgl_Add(masterdata::goods::Opener opener = masterdata::goods::Opener::Catalogue, QWidget* parent = nullptr)
      : GoodsEditDialog(opener, {}, parent) {}
};

class TF_Spxxgl_Modi : public masterdata::GoodsEditDialog {
  Q_OBJECT
 public:
  explicit TF_Spxxgl_Modi(const QString& code, QWidget* parent = nullptr)
      : GoodsEditDialog(masterdata::goods::Opener::Catalogue, code, parent) {}
};
