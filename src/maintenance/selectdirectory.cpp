/*
 * Shows the folder tree from which a backup path is chosen. A QFileSystemModel feeds the tree
 * view, selectFolder moves the current row, and chooseFolder runs the dialog and turns that row
 * back into a path. The selection lives in the tree, so a later opening starts where the last one
 * ended, even after a cancel.
 */
#include "maintenance/selectdirectory.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/services.h"
#include "platform/windowframe.h"

TselctdirectoryForm::TselctdirectoryForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), model_(new QFileSystemModel(this)) {
  (void)ctx;
  setWindowTitle(QStringLiteral("硬盘备份路径选择"));
  platform::setFrame(this, platform::Frame::Fixed);
  setFixedSize(360, 420);
  platform::centreOnScreen(this);
  // Folders only; the model gives the system's icons.
  model_->setFilter(QDir::AllDirs | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
  // Starts the model's loading and watching of the file system; the view's own root is set
  // separately below.
  model_->setRootPath(QDir::rootPath());

  auto* group = new QGroupBox(QStringLiteral("选择路径"), this);
  tree_ = new QTreeView(group);
  tree_->setObjectName(QStringLiteral("folders"));
  tree_->setModel(model_);
  // Column 0 holds the name; the others, such as size and date, are hidden.
  for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
  tree_->header()->hide();
  tree_->setRootIndex(model_->index(QDir::rootPath()));
  auto* gl = new QVBoxLayout(group);
  gl->addWidget(tree_);

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addStretch();
  auto* l = new QVBoxLayout(this);
  l->addWidget(group, 1);
  l->addLayout(row);
  // Needs the model and the tree joined already, so it comes last.
  selectFolder(QDir::homePath());
}

void TselctdirectoryForm::selectFolder(const QString& path) {
  const QModelIndex i = model_->index(path);
  // A path the model does not know leaves the present selection unchanged.
  if (!i.isValid()) return;
  // Opens every ancestor so that the row can be seen: for /srv/data these are /srv and the root,
  // and the folder itself is expanded after them.
  for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) tree_->expand(p);
  tree_->expand(i);
  tree_->setCurrentIndex(i);
  tree_->scrollTo(i);
}

QString TselctdirectoryForm::chooseFolder() {
  if (platform::execModal(this) != QDialog::Accepted) return QString();
  const QModelIndex i = tree_->currentIndex();
  // Without a current row the result is empty but not null, which lets the caller tell it from the
  // null text of a cancel.
  return i.isValid() ? model_->filePath(i) : QStringLiteral("");
}
