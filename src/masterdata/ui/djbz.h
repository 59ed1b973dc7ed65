#pragma once
#include <QString>

#include "core/ui/adminui.h"

class QLineEdit;
class QTabWidget;
namespace platform::grid {
class DataGrid;
}

// The remark picker "单据备注信息设置": the phrases on one tab (new, modify, delete) and the
// notes of the latest purchase receipts on the other; OK hands the chosen text back.
class TF_Djbz : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Djbz(QWidget* parent = nullptr);

  QTabWidget* pages() const { return cxPage_; }
  platform::grid::DataGrid* phraseGrid() const { return phrases_; }
  platform::grid::DataGrid* historyGrid() const { return history_; }
  void addPhrase();
  void modifyPhrase();
  void deletePhrase();
  // Takes the current row's text of the active tab ("" on an empty tab) and closes.
  void confirm();
  const QString& chosenText() const { return chosen_; }

 private:
  void reloadPhrases(const QString& selectSn = {});

  QTabWidget* cxPage_ = nullptr;
  platform::grid::DataGrid* phrases_ = nullptr;
  platform::grid::DataGrid* history_ = nullptr;
  QString chosen_;
};

// "增加常用备注信息" (empty code) and "修改常用备注信息" of one phrase.
class TF_Djbz_Add : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Djbz_Add(const QString& sn, QWidget* parent);
  void saveValue();
  const QString& savedCode() const { return savedCode_; }

 private:
  QString sn_;
  QString savedCode_;
  QLineEdit* tname_ = nullptr;
};
