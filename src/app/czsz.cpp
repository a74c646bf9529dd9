/*
 * Edits the permission rows of each operator: the left grid picks the operator, the right grid
 * shows the rows. Choosing another operator saves the pending changes of the one shown so far,
 * then reloads the permission query by name. One check box floats over the current permission cell
 * and writes into the pending batch, which is saved on a change of operator or in done().
 * switching_ keeps operatorChosen() quiet while the code itself moves or reopens the datasets, and
 * shownOperator_ names the owner of the loaded rows. openWindow() must come first, as it opens the
 * datasets.
 */
#include "app/czsz.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "app/gzrysingle.h"
#include "engine/error.h"
#include "kit/celldelegate.h"
#include "kit/datagrid.h"
#include "kit/guard.h"
#include "kit/tovikDM.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

const QString kOperator = QStringLiteral("操作人员");
const QString kAllowed = QStringLiteral("操作权限");
// Counted from 0, so this is the fourth column. Cells are read by this index but written by the
// name kAllowed, so the query must keep that field in this position.
constexpr int kAllowColumn = 3;

// The 操作权限 cells: the shared drawing, then the value in words, green
// or red, over the cell's text. The focused cell is covered by the check
// box and keeps the plain drawing.
class PermissionDelegate final : public CellDelegate {
 public:
  using CellDelegate::CellDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    CellDelegate::paint(painter, option, index);
    if (option.state & QStyle::State_HasFocus) return;
    const bool allowed = index.data(DatasetModel::RawRole).toBool();
    painter->save();
    painter->setFont(option.font);
    // Opaque mode fills the area behind the words, which hides the text the shared drawing has
    // already put there; the fill therefore has to match the cell's own background.
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setBackground(option.state & QStyle::State_Selected ? QBrush(selectedFill())
                                                                 : option.palette.base());
    painter->setPen(allowed ? QColor(0, 128, 0) : QColor(200, 50, 50));
    painter->drawText(option.rect.adjusted(2, 2, 0, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      allowed ? QStringLiteral("允许操作") : QStringLiteral("不允许操作"));
    painter->restore();
  }
};

// Sized for the gap between the grids: the button spans x 124 to 164, while the left grid ends at
// 116 and the right one begins at 176.
QToolButton* sideButton(QWidget* parent, const QString& caption, QStyle::StandardPixmap icon,
                        int y) {
  auto* b = new QToolButton(parent);
  b->setText(caption);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setGeometry(124, y, 40, 75);
  return b;
}

}  // namespace

TczszForm::TczszForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      operators_(new DataGrid(this)),
      permissions_(new DataGrid(this)),
      add_(sideButton(this, QStringLiteral("增加"), QStyle::SP_FileDialogNewFolder, 40)),
      delete_(sideButton(this, QStringLiteral("删除"), QStyle::SP_TrashIcon, 130)),
      allow_(new QCheckBox(QStringLiteral("是否允许操作"), this)) {
  setWindowTitle(QStringLiteral("操作人员权限设置"));
  setFixedSize(604, 353);
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);

  operators_->setAccessibleName(QStringLiteral("操作人员"));
  operators_->setGeometry(8, 8, 108, 337);
  operators_->setStyleSheet(QStringLiteral("QTableView { color: blue; }"));
  operators_->bind(&ctx_.dm.ADODS_gzry);
  permissions_->setAccessibleName(QStringLiteral("操作权限"));
  permissions_->setGeometry(176, 8, 420, 337);
  permissions_->setStyleSheet(QStringLiteral("QTableView { color: blue; }"));
  permissions_->bind(&ctx_.dm.ADOQ_czqx);
  permissions_->setItemDelegateForColumn(kAllowColumn, new PermissionDelegate(permissions_));
  // The filter sees the grid's keys before the grid does, so eventFilter() can pass them to the
  // check box.
  permissions_->installEventFilter(this);

  allow_->setStyleSheet(QStringLiteral("QCheckBox { background: red; color: yellow; }"));
  allow_->hide();
  allow_->raise();
  allow_->installEventFilter(this);

  connect(operators_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& cur) {
            if (cur.isValid()) operatorChosen(cur.row());
          });
  // The check box is not part of the grid, so whatever moves the cell under it must place it
  // again: a new current cell, a resized column or scrolling either way.
  connect(permissions_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TczszForm::placeAllowBox);
  connect(permissions_->horizontalHeader(), &QHeaderView::sectionResized, this,
          &TczszForm::placeAllowBox);
  connect(permissions_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &TczszForm::placeAllowBox);
  connect(permissions_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          &TczszForm::placeAllowBox);
  connect(allow_, &QCheckBox::toggled, this, &TczszForm::allowToggled);
  connect(add_, &QToolButton::clicked, this, &TczszForm::addOperator);
  connect(delete_, &QToolButton::clicked, this, &TczszForm::deleteOperator);
}

void TczszForm::openWindow() {
  try {
    // Opening the operators can change the current row; with the flag set, operatorChosen()
    // ignores that and the permissions are loaded once, explicitly, below.
    switching_ = true;
    allow_->hide();
    ctx_.dm.ADOQ_czqx.close();
    shownOperator_.clear();
    ctx_.dm.ADODS_gzry.open();
    operators_->centreTitles();
    operators_->setColumnWidths({80});
    if (!ctx_.dm.ADODS_gzry.isEmpty()) showPermissionsOfCurrent();
    switching_ = false;
  } catch (const engine::EngineError& e) {
    // The flag must be cleared on the failure path too, or later choices of an operator would be
    // ignored.
    switching_ = false;
    ctx_.dm.ADODS_gzry.close();
    ctx_.dm.ADOQ_czqx.close();
    platform::errorBox(this, e.message());
    return;
  }
  platform::execModal(this);
}

// Reloads the query for one operator. The name is recorded only after open() succeeds, so a failed
// load leaves shownOperator_ empty instead of naming rows that are not there. Changes still
// pending must be saved by the caller beforehand.
void TczszForm::showPermissionsOf(const QString& name) {
  engine::Dataset& czqx = ctx_.dm.ADOQ_czqx;
  allow_->hide();
  czqx.close();
  shownOperator_.clear();
  czqx.setParam(QStringLiteral("czry"), name);
  czqx.open();
  shownOperator_ = name;
  permissions_->centreTitles();
  permissions_->setColumnWidths({0, 120, 120, 100});
  // Hidden again in case opening the rows moved the current cell and placeAllowBox() brought the
  // box back.
  allow_->hide();
}

void TczszForm::showPermissionsOfCurrent() {
  const engine::Dataset& gzry = ctx_.dm.ADODS_gzry;
  if (gzry.isOpen() && !gzry.isEmpty()) showPermissionsOf(gzry.fieldText(kOperator));
}

// A row chosen in the operator grid, by mouse or keys, and also the first
// row after the add dialog reopened the operators.
void TczszForm::operatorChosen(int row) {
  engine::Dataset& gzry = ctx_.dm.ADODS_gzry;
  engine::Dataset& czqx = ctx_.dm.ADOQ_czqx;
  if (switching_ || !gzry.isOpen() || row < 0 || row >= gzry.recordCount()) return;
  const QString name = gzry.value(row, gzry.fieldIndex(kOperator)).toString();
  // Choosing the operator already shown neither saves nor reloads, so its pending changes stay as
  // they are.
  if (czqx.isOpen() && name == shownOperator_) return;
  try {
    // Must come before showPermissionsOf(), which closes the dataset holding these changes.
    if (czqx.isOpen()) czqx.updateBatch();
  } catch (const engine::EngineError& e) {
    platform::errorBox(this, e.message());
    // The changes stay pending with their operator, who is chosen again
    // once the click that moved away has been handled.
    QTimer::singleShot(0, this, &TczszForm::restoreOperatorRow);
    return;
  }
  guarded(this, [&] { showPermissionsOf(name); });
}

void TczszForm::restoreOperatorRow() {
  engine::Dataset& gzry = ctx_.dm.ADODS_gzry;
  if (!gzry.isOpen() || !ctx_.dm.ADOQ_czqx.isOpen()) return;
  const int col = gzry.fieldIndex(kOperator);
  // Only the name of the shown operator is kept, so its row is searched for.
  for (int r = 0; r < gzry.recordCount(); ++r)
    if (gzry.value(r, col).toString() == shownOperator_) {
      switching_ = true;
      gzry.setRecNo(r);
      switching_ = false;
      return;
    }
}

// Lays the check box over the current cell when that cell is a permission value of an existing
// record, and hides it otherwise.
void TczszForm::placeAllowBox() {
  const engine::Dataset& czqx = ctx_.dm.ADOQ_czqx;
  const QModelIndex cur = permissions_->currentIndex();
  if (!czqx.isOpen() || !cur.isValid() || cur.column() != kAllowColumn ||
      cur.row() >= czqx.recordCount()) {
    allow_->hide();
    return;
  }
  const QRect cell = permissions_->visualRect(cur);
  // The box is a child of the dialog, so the cell's viewport position is converted to dialog
  // coordinates. A cell at 300, 50 measuring 100 x 20 gets a box at 302, 52 measuring 99 x 19.
  const QPoint at = permissions_->viewport()->mapTo(this, cell.topLeft());
  allow_->setGeometry(at.x() + 2, at.y() + 2, cell.width() - 1, cell.height() - 1);
  {
    // setChecked() would otherwise emit toggled, and allowToggled() would record a mere move to
    // another cell as an edit.
    const QSignalBlocker block(allow_);
    allow_->setChecked(czqx.value(cur.row(), kAllowColumn).toBool());
  }
  allow_->show();
  allow_->raise();
}

void TczszForm::allowToggled(bool on) {
  engine::Dataset& czqx = ctx_.dm.ADOQ_czqx;
  const QModelIndex cur = permissions_->currentIndex();
  // setField() works on the dataset's current record, so the edit is dropped unless that is the
  // row the box covers.
  if (!czqx.isOpen() || !cur.isValid() || czqx.recNo() != cur.row()) return;
  guarded(this, [&] {
    czqx.setField(kAllowed, on);
    // Completes the edit of this row within the batch; updateBatch() in operatorChosen() or done()
    // saves it later.
    czqx.post();
  });
}

bool TczszForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == allow_ && event->type() == QEvent::KeyPress) {
    // The keys that move through the grid do so from the check box too,
    // instead of moving the focus to the buttons beside it.
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End: {
        permissions_->setFocus(Qt::OtherFocusReason);
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                       key->isAutoRepeat());
        // The copy passes through this filter again as a key of the grid; an arrow key carries no
        // printable text, so it goes on to the grid, and the box follows the new current cell.
        QCoreApplication::sendEvent(permissions_, &copy);
        return true;
      }
      default:
        break;
    }
  }
  if (watched == permissions_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter, Tab and Escape carry control characters or no text, so they are not taken as typed
    // and stay with the grid.
    const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
    if (typed && !allow_->isHidden() && permissions_->currentIndex().column() == kAllowColumn) {
      // The typed key goes on to the check box, so Space toggles it.
      allow_->setFocus();
      // A check box toggles when Space is released, not when it is pressed. The key is remembered
      // so that a release still arriving at the grid is passed on as well; 0 means none is
      // awaited.
      forwardedKey_ = key->key();
      QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                     key->isAutoRepeat());
      QCoreApplication::sendEvent(allow_, &copy);
      return true;
    }
  } else if (watched == permissions_ && event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (forwardedKey_ != 0 && key->key() == forwardedKey_) {
      forwardedKey_ = 0;
      QKeyEvent copy(QEvent::KeyRelease, key->key(), key->modifiers(), key->text(),
                     key->isAutoRepeat());
      QCoreApplication::sendEvent(allow_, &copy);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TczszForm::addOperator() {
  if (!addDialog_) return;
  const bool added = addDialog_->addOperator();
  engine::Dataset& czqx = ctx_.dm.ADOQ_czqx;
  // After an addition the first operator is shown; after a cancel the
  // shown operator and its pending changes stay.
  if (!added && czqx.isOpen()) return;
  try {
    switching_ = true;
    // Also reached after a cancel when the permissions are closed, so the window is filled again
    // from the current operator.
    if (!ctx_.dm.ADODS_gzry.isOpen()) ctx_.dm.ADODS_gzry.open();
    operators_->centreTitles();
    operators_->setColumnWidths({80});
    showPermissionsOfCurrent();
    switching_ = false;
  } catch (const engine::EngineError& e) {
    switching_ = false;
    platform::errorBox(this, e.message());
  }
}

void TczszForm::deleteOperator() {
  engine::Dataset& gzry = ctx_.dm.ADODS_gzry;
  if (!gzry.isOpen() || gzry.isEmpty()) return;
  if (!platform::questionBox(this, QStringLiteral("删除后将不能恢复，确定删除吗？"))) return;
  try {
    // Read before the deletion, because the record that holds the name is gone afterwards.
    const QString name = gzry.fieldText(kOperator);
    // Deleting moves the current row; without the flag operatorChosen() would try to save the
    // pending changes of the operator being deleted.
    switching_ = true;
    // The operator's permission rows and its row go together.
    ctx_.dm.mainADOC.transaction([&] {
      ctx_.dm.mainADOC.execute(
          QStringLiteral("delete from [工作人员操作权限] where [操作人员]=:czry"),
          {{QStringLiteral("czry"), name}});
      gzry.deleteCurrent();
    });
    // Pending changes of the deleted operator go with it.
    allow_->hide();
    ctx_.dm.ADOQ_czqx.close();
    shownOperator_.clear();
    // With the last operator gone the window closes. close() leads to done(), which finds the
    // permissions already closed and has nothing to save.
    if (gzry.isEmpty()) {
      switching_ = false;
      gzry.close();
      close();
      return;
    }
    showPermissionsOfCurrent();
    switching_ = false;
  } catch (const engine::EngineError& e) {
    switching_ = false;
    platform::errorBox(this, e.message());
  }
}

// Accepting, Escape and the title bar's close button all end here in QDialog, so this one place
// saves the last operator's changes. Returning before QDialog::done() keeps the window open.
void TczszForm::done(int result) {
  engine::Dataset& czqx = ctx_.dm.ADOQ_czqx;
  try {
    if (czqx.isOpen()) czqx.updateBatch();
  } catch (const engine::EngineError& e) {
    // The changes stay pending and the window open, unless the operator
    // chooses to give them up.
    platform::errorBox(this, e.message());
    if (!platform::questionBox(this,
                               QStringLiteral("权限更改未能保存，放弃这些更改并关闭窗口吗？")))
      return;
  }
  // Closing the datasets can change the grids' current rows, which must not load another operator
  // now.
  switching_ = true;
  allow_->hide();
  czqx.close();
  ctx_.dm.ADODS_gzry.close();
  shownOperator_.clear();
  switching_ = false;
  QDialog::done(result);
}
