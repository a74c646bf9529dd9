#pragma once

#include <QDialog>

#include "kit/context.h"

class QFileSystemModel;
class QTreeView;

// 硬盘备份路径选择: a tree of the file system's folders, from the root with
// the user's home folder opened.
class TselctdirectoryForm : public QDialog {
  Q_OBJECT

 public:
  explicit TselctdirectoryForm(AppContext& ctx, QWidget* parent = nullptr);
  // Shows the chooser modally; the selected folder's path after "确定",
  // a null text after "取消".
  QString chooseFolder();
  QTreeView* tree() const { return tree_; }
  // Selects the folder at path in the tree.
  void selectFolder(const QString& path);

 private:
  QFileSystemModel* model_;
  QTreeView* tree_;
};
