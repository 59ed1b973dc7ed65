#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/ui/adminui.h"
#include "masterdata/goodsclasses.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class NumberEdit;

namespace documents::ui {
class ClassTreeView;
}

// The goods catalogue's batch tools and the class move.  Each is made for one use by the
// catalogue and gives its result back as a value (the chosen class, the number deleted);
// the catalogue re-reads its list afterwards.

// "修改商品类别": the class the selected goods go to.
class TF_Spxxgl_Class : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Spxxgl_Class(int selectedCount, QWidget* parent = nullptr);
  // "确定(F5)": a class must be chosen (the root is none).
  void confirm();
  documents::ui::ClassTreeView* tree() const { return tree_; }
  // The chosen class's code after "确定"; empty otherwise.
  const QString& chosenCode() const { return chosen_; }

 private:
  documents::ui::ClassTreeView* tree_ = nullptr;
  QLabel* className_ = nullptr;
  QString clicked_;
  QString chosen_;
};

// "批量删除商品": deletes the selected goods that have no business, with a result line for each
// goods kept; stays open with the lines.
class TF_Spxxgl_Dele : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Spxxgl_Dele(const QStringList& codes, QWidget* parent = nullptr);
  void confirm();
  int deleted() const { return deleted_; }
  QPlainTextEdit* resultBox() const { return result_; }

 private:
  QStringList codes_;
  QPlainTextEdit* result_ = nullptr;
  int deleted_ = 0;
};

// "批量设置库存下限".
class TF_Spxxgl_Zdkc : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Spxxgl_Zdkc(const QList<qint64>& ids, QWidget* parent = nullptr);
  void confirm();

 private:
  QList<qint64> ids_;
  NumberEdit* minimum_ = nullptr;
};

// "批量定义批发价": one price level from a base price times a ratio, for the current goods'
// class (not its sub-classes) or for every goods.
class TF_Spxxgl_Pfj : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Spxxgl_Pfj(const QString& classCode, const QString& className, QWidget* parent = nullptr);
  void save();

 private:
  QString classCode_;
  QComboBox* target_ = nullptr;
  QComboBox* base_ = nullptr;
  QComboBox* range_ = nullptr;
  NumberEdit* ratio_ = nullptr;
};

// "简码修改": one goods' short code.
class TF_Spxxgl_JmModi : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Spxxgl_JmModi(qint64 id, const QString& name, const QString& shortCode, QWidget* parent = nullptr);
  void save();

 private:
  qint64 id_;
  QLineEdit* shortCode_ = nullptr;
};

// "商品类别移动": the class current in the catalogue's tree, with its branch, under the class
// chosen here or beside it.
class TF_Spxxgl_Move : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Spxxgl_Move(const masterdata::goodsclasses::ClassRow& moved, QWidget* parent = nullptr);
  // "确定移动": refusals are shown and the dialog stays; a move says so and closes.
  void confirm();
  documents::ui::ClassTreeView* tree() const { return tree_; }

 private:
  masterdata::goodsclasses::ClassRow moved_;
  documents::ui::ClassTreeView* tree_ = nullptr;
  QComboBox* mode_ = nullptr;
  QLabel* target_ = nullptr;
};
