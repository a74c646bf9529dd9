/*
 * Runs a register window from a descriptor: a tool bar, a query row and a grid over one dataset.
 * openRegister() sets the first filter, opens the dataset, fills the query row and shows the
 * window modally; runQuery() then replaces the filter on that same dataset. The button actions
 * other than exit run through guarded(). Closing the window, rejecting it or failing to open it
 * leads to leave(), which closes the dataset and switches its filter off. describe() turns the
 * window to another descriptor by rebuilding the parts that depend on it.
 */
#include "kit/registerwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/choices.h"
#include "kit/entryform.h"
#include "kit/export.h"
#include "kit/guard.h"
#include "kit/links.h"
#include "kit/listreport.h"
#include "kit/listwindow.h"
#include "kit/registericons.h"
#include "platform/inputmethods.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {
// The first entry of the plate list. runQuery() recognises it by its index 0, not by this text.
const QString kAllVehicles = QStringLiteral("所有车辆");
}

RegisterWindow::RegisterWindow(AppContext& ctx, RegisterDescriptor descriptor, QWidget* parent)
    : QDialog(parent), ctx_(ctx), desc_(std::move(descriptor)) {
  // The layout must exist before the two build calls, which reach it through layout(). From here
  // on only desc_ may be read, since descriptor has been moved from.
  QVBoxLayout* layout = setUpListWindow(this, desc_.caption, QSize(752, 486));
  buildToolBar();
  buildQueryRow();
  grid_ = new DataGrid(this);
  grid_->setObjectName(QStringLiteral("grid"));
  layout->addWidget(grid_, 1);
  // Activating a row does the same as the change button, with the same test, since an empty
  // dataset has no record to change.
  connect(grid_, &DataGrid::rowActivated, this, [this] {
    guarded(this, [this] {
      if (dataset().isOpen() && !dataset().isEmpty()) modifyRecord();
    });
  });
  orderTabs();
}

void RegisterWindow::orderTabs() {
  // As the eye reads the window: the query row left to right, the tool
  // bar's buttons, then the grid.
  QList<QWidget*> chain;
  // Spacings have no widget and labels take no Tab focus, so both drop out of the chain.
  if (queryRow_)
    for (int i = 0; i < queryRow_->layout()->count(); ++i)
      if (QWidget* w = queryRow_->layout()->itemAt(i)->widget())
        if (w->focusPolicy() & Qt::TabFocus) chain << w;
  for (QToolButton* b : std::as_const(buttons_)) chain << b;
  for (QToolButton* b : std::as_const(extraButtons_)) chain << b;
  if (grid_) chain << grid_;
  // Each call links one pair, so a chain of A, B, C needs (A, B) and then (B, C).
  for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void RegisterWindow::buildToolBar() {
  // The position of a caption decides its action through the indexes below, and describe() relies
  // on the add button being number 0. Reordering the captions means changing those places too.
  const QStringList captions = {desc_.addCaption,       QStringLiteral("修改"),
                                QStringLiteral("删除"), QStringLiteral("打印"),
                                QStringLiteral("导出"), QStringLiteral("退出")};
  QWidget* bar = registerToolBar(this, captions, &buttons_);
  toolPanel_ = bar;
  connect(buttons_[0], &QToolButton::clicked, this,
          [this] { guarded(this, [this] { addRecord(); }); });
  connect(buttons_[1], &QToolButton::clicked, this, [this] {
    guarded(this, [this] {
      if (dataset().isOpen() && !dataset().isEmpty()) modifyRecord();
    });
  });
  connect(buttons_[2], &QToolButton::clicked, this, [this] {
    guarded(this, [this] {
      if (dataset().isOpen() && !dataset().isEmpty()) deleteRecord();
    });
  });
  connect(buttons_[3], &QToolButton::clicked, this,
          [this] { guarded(this, [this] { printRecords(); }); });
  connect(buttons_[4], &QToolButton::clicked, this,
          [this] { guarded(this, [this] { exportRecords(); }); });
  // close() leads to closeEvent(), which runs leave().
  connect(buttons_[5], &QToolButton::clicked, this, [this] { close(); });
  static_cast<QVBoxLayout*>(layout())->addWidget(bar);
  buildExtraButtons();
}

void RegisterWindow::buildExtraButtons() {
  // describe() calls this again, so the buttons of the previous descriptor go first.
  qDeleteAll(extraButtons_);
  extraButtons_.clear();
  // With six standard buttons the first extra one stands at 496. One 73 wide puts the next at 496
  // + 73 + 7 = 576, the usual step of 80; a wider one pushes the rest to the right.
  int x = 16 + 80 * int(buttons_.size());
  for (int i = 0; i < desc_.extraButtons.size(); ++i) {
    const ExtraButton& e = desc_.extraButtons[i];
    QToolButton* b = registerToolButton(toolPanel_, e.caption, x, e.icon);
    x += b->width() + 7;
    // A child added to a window that is already visible stays hidden until it is shown.
    b->show();
    // The connection keeps its own copy, because e refers into desc_, which describe() replaces.
    auto action = e.action;
    connect(b, &QToolButton::clicked, this,
            [this, action] { guarded(this, [&] { action(*this); }); });
    extraButtons_ << b;
  }
}

void RegisterWindow::buildQueryRow() {
  queryRow_ = new QWidget(this);
  queryRow_->setObjectName(QStringLiteral("queryRow"));
  queryRow_->setFixedHeight(40);
  auto* row = new QHBoxLayout(queryRow_);
  row->setContentsMargins(12, 4, 12, 4);
  // Made first because the search field connects to it, but added to the row last, after the query
  // fields.
  query_ = new QPushButton(QStringLiteral("查询"), queryRow_);
  query_->setObjectName(QStringLiteral("查询"));
  // Otherwise the dialog could take it as its default button and press it on Enter in another
  // field.
  query_->setAutoDefault(false);
  if (desc_.query == RegisterDescriptor::Query::DateRange) {
    auto* l1 = new QLabel(desc_.dateCaption, queryRow_);
    start_ = new DateBox(false, queryRow_);
    end_ = new DateBox(false, queryRow_);
    start_->setObjectName(QStringLiteral("开始日期"));
    end_->setObjectName(QStringLiteral("结束日期"));
    l1->setBuddy(start_);
    auto* l2 = new QLabel(QStringLiteral("至"), queryRow_);
    l2->setBuddy(end_);
    auto* l3 = new QLabel(QStringLiteral("车牌号码："), queryRow_);
    plates_ = new QComboBox(queryRow_);
    plates_->setObjectName(QStringLiteral("车牌号码"));
    plates_->setMinimumWidth(110);
    searchAsTyped(plates_);
    l3->setBuddy(plates_);
    // lists_ runs parallel to desc_.queryLists: box i belongs to entry i, and both
    // fillQueryLists() and runQuery() count on that.
    lists_.clear();
    QList<QWidget*> listWidgets;
    for (const QueryList& q : desc_.queryLists) {
      auto* label = new QLabel(q.caption, queryRow_);
      auto* box = new QComboBox(queryRow_);
      box->setObjectName(q.column);
      box->setMinimumWidth(100);
      label->setBuddy(box);
      listWidgets << label << box;
      lists_ << box;
    }
    const QList<QWidget*> dates = {l1, start_, l2, end_};
    const QList<QWidget*> plate = {l3, plates_};
    bool first = true;
    for (RegisterDescriptor::QueryPart part : desc_.queryOrder) {
      const QList<QWidget*>& widgets = part == RegisterDescriptor::QueryPart::Dates   ? dates
                                       : part == RegisterDescriptor::QueryPart::Plate ? plate
                                                                                      : listWidgets;
      // listWidgets alternates label and box, so an even index begins a new list. With the order
      // dates, plate, lists and two extra lists, the gaps come before the plate label and before
      // each list's label, and none before the dates.
      for (int i = 0; i < widgets.size(); ++i) {
        // A gap before each part and each extra list, but at the row's start.
        const bool starts = i == 0 || (part == RegisterDescriptor::QueryPart::Lists && i % 2 == 0);
        if (starts && !first) row->addSpacing(12);
        row->addWidget(widgets[i]);
        first = false;
      }
    }
  } else {
    auto* l = new QLabel(desc_.searchPrompt, queryRow_);
    search_ = new QLineEdit(queryRow_);
    search_->setObjectName(QStringLiteral("搜索"));
    search_->setMinimumWidth(200);
    l->setBuddy(search_);
    row->addWidget(l);
    row->addWidget(search_);
    // Enter goes through the button's click and so takes the same guarded way to runQuery().
    connect(search_, &QLineEdit::returnPressed, query_, &QPushButton::click);
  }
  row->addWidget(query_);
  row->addStretch(1);
  connect(query_, &QPushButton::clicked, this, [this] { guarded(this, [this] { runQuery(); }); });
  // Index 1 is the place just below the tool bar. In the constructor the grid does not exist yet
  // and follows later; from describe() the row goes in above the grid.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, queryRow_);
}

void RegisterWindow::describe(const RegisterDescriptor& descriptor) {
  desc_ = descriptor;
  setWindowTitle(desc_.caption);
  buttons_[0]->setText(desc_.addCaption);
  buttons_[0]->setObjectName(desc_.addCaption);
  buttons_[0]->setIcon(registerButtonIcon(desc_.addCaption));
  buildExtraButtons();
  // Deleting the row deletes the labels, fields and query button in it. The field pointers are
  // cleared because buildQueryRow() sets only those of the new query kind, and fillPlateList()
  // tests plates_ for null.
  delete queryRow_;
  start_ = end_ = nullptr;
  plates_ = nullptr;
  search_ = nullptr;
  buildQueryRow();
  orderTabs();
}

// Index 0 holds the text that stands for no restriction. A list without a values function offers
// only that entry.
void RegisterWindow::fillQueryLists() {
  for (int i = 0; i < lists_.size(); ++i) {
    QComboBox* box = lists_[i];
    box->clear();
    box->addItem(desc_.queryLists[i].allText);
    if (desc_.queryLists[i].values) box->addItems(desc_.queryLists[i].values(ctx_.dm));
    box->setCurrentIndex(0);
  }
}

// Searches the six standard buttons by their present text; extra buttons are not found here, and
// an unknown caption gives null.
QToolButton* RegisterWindow::button(const QString& caption) const {
  for (auto* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

void RegisterWindow::fillPlateList() {
  if (!plates_) return;
  plates_->clear();
  plates_->addItem(kAllVehicles);
  plates_->addItems(plateNames(ctx_.dm));
  plates_->setCurrentIndex(0);
}

// For a column with times, a range of one day d runs from d 00:00:00 to d 23:59:59, so a record
// made at 10:30 on the last day is still inside it.
engine::Filter RegisterWindow::dateRangeFilter(const QString& d1, const QString& d2) const {
  if (desc_.dateTime)
    return engine::Filter::range(desc_.dateColumn, QString(d1 + QStringLiteral(" 00:00:00")),
                                 QString(d2 + QStringLiteral(" 23:59:59")));
  return engine::Filter::range(desc_.dateColumn, d1, d2);
}

void RegisterWindow::openRegister(const RegisterDescriptor& descriptor) {
  describe(descriptor);
  openRegister();
}

void RegisterWindow::openRegister() {
  // Only the opening needs this catch: once the window is shown, closing it runs leave().
  try {
    prepareOpening();
  } catch (...) {
    // A register that could not open leaves its dataset as it found it.
    leave();
    throw;
  }
  platform::execModal(this);
}

void RegisterWindow::prepareOpening() {
  engine::Dataset& ds = dataset();
  grid_->bind(&ds);
  if (desc_.query == RegisterDescriptor::Query::DateRange) {
    // The default range is in place before the dataset opens, so that only
    // the rows it shows are read.
    const QDate today = platform::today();
    const QDate first(today.year(), today.month(), 1);
    // Closed first, because changing the filter of an open dataset would read it again.
    ds.close();
    ds.setFiltered(false);
    ds.setFilter(
        dateRangeFilter(first.toString(engine::kDateFormat), today.toString(engine::kDateFormat)));
    ds.setFiltered(true);
  }
  // A free-text register has set no filter by now; it relies on leave() having switched off the
  // one from its last use.
  ds.open();
  applyLayout();
  if (desc_.query == RegisterDescriptor::Query::DateRange) {
    fillPlateList();
    fillQueryLists();
    const QDate today = platform::today();
    // The boxes must show the same range as the filter set above, from the first of the month to
    // today, so that the query row tells what the grid holds.
    start_->setDate(QDate(today.year(), today.month(), 1));
    end_->setDate(today);
  } else {
    search_->clear();
  }
}

void RegisterWindow::applyLayout() {
  grid_->centreTitles();
  grid_->setColumnWidths(desc_.widths);
}

void RegisterWindow::refreshAfterSave() {
  // A save made while the register is closed must not open its dataset.
  if (!dataset().isOpen()) return;
  dataset().reopen();
  applyLayout();
}

void RegisterWindow::runQuery() {
  engine::Dataset& ds = dataset();
  if (!ds.isOpen()) return;
  // The new filter replaces the old one in one read: switching the filter
  // off first would read the whole table for nothing.
  if (desc_.query == RegisterDescriptor::Query::FreeText) {
    const QString text = search_->text().trimmed();
    if (text.isEmpty()) {
      // An empty search shows the whole register: the filter is switched off, not replaced by one
      // that looks for empty text.
      ds.setFiltered(false);
      return;
    }
    ds.setFilter(engine::Filter::containsAny(desc_.searchColumns, text));
    ds.setFiltered(true);
    return;
  }
  std::vector<engine::Filter> parts;
  parts.push_back(dateRangeFilter(start_->text(), end_->text()));
  // Index 0 means all vehicles and -1 no selection; neither adds a condition.
  if (plates_->currentIndex() > 0)
    parts.push_back(
        engine::Filter::cond(desc_.plateColumn, engine::Filter::Op::Eq, plates_->currentText()));
  for (int i = 0; i < lists_.size(); ++i)
    if (lists_[i]->currentIndex() > 0)
      parts.push_back(engine::Filter::cond(desc_.queryLists[i].column, engine::Filter::Op::Eq,
                                           lists_[i]->currentText()));
  // The parts are joined into one filter. With one plate chosen and the extra lists left at index
  // 0 there are two: the date range and the plate.
  ds.setFilter(engine::Filter::all(std::move(parts)));
  ds.setFiltered(true);
}

void RegisterWindow::addRecord() {
  // A register without an entry form ignores adding, and modifyRecord() does the same for
  // changing.
  if (!desc_.entryForm) return;
  desc_.entryForm->prepareAdd(CallerMode::Register);
  desc_.entryForm->showForm();
}

// Tells whether the current row can be addressed by its key. A dataset that names no key passes
// unchecked; otherwise a missing value shows the key's name followed by the refusal text, and the
// caller must stop.
bool RegisterWindow::keyIsSet(const QString& refusal) {
  const engine::Dataset& ds = dataset();
  const QString key = ds.valueKey();
  if (key.isEmpty()) return true;
  const engine::Value v = ds.field(key);
  if (!v.isNull() && v.isValid()) return true;
  // A row of an older or foreign file without its key: the file holds it,
  // but no change or delete can address it. The grid keeps it.
  platform::errorBox(this, key + refusal);
  return false;
}

void RegisterWindow::modifyRecord() {
  if (!desc_.entryForm) return;
  if (!keyIsSet(QStringLiteral("为空的记录不能修改，请用数据恢复或数据清理处理"))) return;
  // The form is filled from the current row before it is shown.
  desc_.entryForm->prepareChange(currentRecord(dataset()), CallerMode::Register);
  desc_.entryForm->showForm();
}

// The key is tested before the question, so nobody confirms a deletion that is then refused. An
// empty question deletes without asking. A deleteRow function replaces the plain deletion entirely
// and so has to remove the row itself.
void RegisterWindow::deleteRecord() {
  if (!keyIsSet(QStringLiteral("为空的记录不能删除，请用数据恢复或数据清理处理"))) return;
  if (!desc_.deleteQuestion.isEmpty() && !platform::questionBox(this, desc_.deleteQuestion)) return;
  if (desc_.deleteRow)
    desc_.deleteRow(ctx_.dm, dataset());
  else
    dataset().deleteCurrent();
}

void RegisterWindow::printRecords() {
  // A print function of the descriptor goes before the report: when there is one, the report is
  // not used, even if the dataset is empty.
  if (desc_.print) {
    if (dataset().isOpen() && !dataset().isEmpty()) desc_.print(*this);
    return;
  }
  // With a printTitle the report is headed by the organisation's name and that title; without one
  // it keeps the title it has.
  if (!desc_.report) return;
  if (!desc_.printTitle.isEmpty())
    desc_.report->setTitle(ctx_.session.organisationName() + desc_.printTitle);
  desc_.report->preview(dataset(), this);
}

void RegisterWindow::exportRecords() {
  exportGrid(this, *grid_);
}

// Reached from a failed opening, from closeEvent() and from reject(), so it has to work on a
// dataset that is already closed.
void RegisterWindow::leave() {
  engine::Dataset& ds = dataset();
  ds.close();  // before the filter goes, so that nothing is read again
  ds.setFiltered(false);
  // The entries are pointers to members of the data module, so a descriptor can name further
  // datasets to close without holding the module itself.
  for (auto member : desc_.closedOnLeaving) (ctx_.dm.*member).close();
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
  leave();
  QDialog::closeEvent(event);
}

// Escape ends a dialog through reject() without a close event, so leave() is needed here too.
// QDialog::closeEvent() in turn calls reject() on a visible dialog, so one closing can run leave()
// twice.
void RegisterWindow::reject() {
  leave();
  QDialog::reject();
}
