#include "kit/describedform.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "kit/choices.h"
#include "kit/photopane.h"
#include "kit/registerwindow.h"
#include "kit/tovikDM.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

// An update that did not change exactly one row; rolled back.
struct NotOneRow {};

const QString kVanished = QStringLiteral("该记录已被修改或删除，未保存任何内容。");

// Several widgets right of a box share its grid cell.
QWidget* beside(QWidget* page, const QList<QWidget*>& widgets) {
  if (widgets.isEmpty()) return nullptr;
  if (widgets.size() == 1) return widgets.first();
  auto* holder = new QWidget(page);
  auto* h = new QHBoxLayout(holder);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2);
  for (QWidget* w : widgets) h->addWidget(w);
  return holder;
}

}  // namespace

DescribedForm::DescribedForm(AppContext& ctx, FormSpec spec, QDialog* window,
                             const Beside& besideFn)
    : QObject(window), ctx_(ctx), spec_(std::move(spec)), window_(window) {
  window_->setWindowTitle(spec_.caption);
  platform::setFrame(window_, platform::Frame::Fixed);
  platform::centreOnScreen(window_);
  build(besideFn);
  if (spec_.size.isValid()) window_->resize(spec_.size);
}

QWidget* DescribedForm::makeBox(const FieldSpec& f, QWidget* page) {
  switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Remark:
      return new QLineEdit(page);
    case FieldKind::WholeNumber:
    case FieldKind::Decimal: {
      auto* e = new QLineEdit(page);
      if (f.kind == FieldKind::WholeNumber)
        makeIntegerBox(e);
      else
        makeDecimalBox(e);
      return e;
    }
    case FieldKind::Money:
      return new MoneyEdit(page);
    case FieldKind::Computed: {
      auto* m = new MoneyEdit(page);
      m->setReadOnly(true);
      m->setFocusPolicy(Qt::NoFocus);
      m->setStyleSheet(QStringLiteral("color: red; background: rgb(240, 251, 255);"));
      return m;
    }
    case FieldKind::Date:
    case FieldKind::DateAndTime:
      // A date that starts empty may stay empty.
      return new DateBox(f.initial == Initial::Empty, page);
    case FieldKind::PlateList:
    case FieldKind::DriverList:
    case FieldKind::LookupChoice:
      return new QComboBox(page);
    case FieldKind::FixedChoice: {
      auto* c = new QComboBox(page);
      fillChoices(c, f.choices);
      return c;
    }
    case FieldKind::Photo:
      return new PhotoPane(page);
  }
  return nullptr;
}

void DescribedForm::build(const Beside& besideFn) {
  const int pageCount = std::max(1, int(spec_.tabs.size()));
  QList<QWidget*> pages;
  std::vector<std::unique_ptr<FormGrid>> grids(static_cast<size_t>(pageCount));
  if (!spec_.tabs.isEmpty()) tabs_ = new QTabWidget(window_);
  for (int p = 0; p < pageCount; ++p) {
    const FieldSpec* photo = nullptr;
    for (const auto& f : spec_.fields)
      if (f.page == p && f.kind == FieldKind::Photo) photo = &f;
    // Each page is in its place before it is filled: moving a filled page
    // into the window styles every field of it again.
    QWidget* page = photo ? makeBox(*photo, nullptr) : new QWidget;
    if (tabs_)
      tabs_->addTab(page, spec_.tabs[p]);
    else
      page->setParent(window_);
    if (!photo) grids[size_t(p)] = std::make_unique<FormGrid>(page);
    pages << page;
  }
  boxes_.reserve(spec_.fields.size());
  for (const auto& f : spec_.fields) {
    // formSpecProblems() names these faults of a description.
    if (f.page < 0 || f.page >= pageCount || (f.kind != FieldKind::Photo && !grids[size_t(f.page)]))
      throw std::logic_error("entry field on no page or on a photo page");
    QWidget* page = pages[f.page];
    Box b{&f, f.kind == FieldKind::Photo ? page : makeBox(f, page)};
    b.widget->setObjectName(f.name());
    if (f.kind != FieldKind::Photo) {
      QList<QWidget*> extras;
      if (f.kind == FieldKind::DateAndTime) {
        b.time = makeTimeBox(page);
        b.time->setObjectName(f.name() + QStringLiteral("时间"));
        b.time->setAccessibleName(f.caption + QStringLiteral("时间"));
        extras << b.time;
      }
      if (besideFn)
        if (QWidget* w = besideFn(f, page)) extras << w;
      FormGrid& grid = *grids[size_t(f.page)];
      if (f.isWide())
        grid.addWide(f.caption, b.widget);
      else
        grid.add(f.caption, b.widget, beside(page, extras));
      if (f.kind != FieldKind::Computed) order_ << b.widget;
      if (b.time) order_ << b.time;
    }
    // Any change of an input recomputes the computed fields.
    if (auto* e = qobject_cast<QLineEdit*>(b.widget); e && f.kind != FieldKind::Computed)
      connect(e, &QLineEdit::textChanged, this, [this] { emit edited(); });
    if (auto* c = qobject_cast<QComboBox*>(b.widget))
      connect(c, &QComboBox::currentIndexChanged, this, [this] { emit edited(); });
    if (auto* d = qobject_cast<QDateEdit*>(b.widget))
      connect(d, &QDateEdit::dateChanged, this, [this] { emit edited(); });
    if (b.time) connect(b.time, &QTimeEdit::timeChanged, this, [this] { emit edited(); });
    boxes_.push_back(b);
  }
  for (auto& g : grids)
    if (g) g->finish();
  connect(this, &DescribedForm::edited, this, [this] {
    if (!loading_) recompute();
  });

  auto* layout = new QVBoxLayout(window_);
  layout->addWidget(tabs_ ? static_cast<QWidget*>(tabs_) : pages[0], 1);
  QList<QPushButton*> buttons;
  layout->addLayout(buttonRow(window_, {spec_.saveCaption, spec_.cancelCaption}, &buttons));
  save_ = buttons[0];
  chainEnter(window_, order_);
  connectSaveCancel(window_, buttons[0], buttons[1], [this] { return save(); });
}

const DescribedForm::Box* DescribedForm::box(const QString& column) const {
  for (const auto& b : boxes_)
    if (b.spec->column == column) return &b;
  return nullptr;
}

QWidget* DescribedForm::field(const QString& column) const {
  const Box* b = box(column);
  return b ? b->widget : nullptr;
}

QTimeEdit* DescribedForm::timeBox(const QString& column) const {
  const Box* b = box(column);
  return b ? b->time : nullptr;
}

PhotoPane* DescribedForm::photo(const QString& column) const {
  return qobject_cast<PhotoPane*>(field(column));
}

void DescribedForm::fillLists() {
  for (const auto& b : boxes_) {
    auto* c = qobject_cast<QComboBox*>(b.widget);
    if (!c) continue;
    switch (b.spec->kind) {
      case FieldKind::PlateList:
        fillChoices(c, plateNames(ctx_.dm));
        break;
      case FieldKind::DriverList:
        fillChoices(c, driverNames(ctx_.dm));
        break;
      case FieldKind::LookupChoice:
        fillChoices(c, columnValues(ctx_.dm, b.spec->listTable, b.spec->listColumn));
        break;
      default:
        c->setCurrentIndex(-1);
    }
  }
}

void DescribedForm::setInitial(const Box& b) {
  const FieldSpec& f = *b.spec;
  switch (f.initial) {
    case Initial::Empty:
      setValue(b, engine::Value());
      break;
    case Initial::Zero:
      setValue(b, f.kind == FieldKind::Money || f.kind == FieldKind::Computed
                      ? engine::Value(0.0)
                      : engine::Value(QStringLiteral("0")));
      break;
    case Initial::Today:
      setValue(b, f.kind == FieldKind::DateAndTime ? engine::Value(platform::now())
                                                   : engine::Value(platform::today()));
      break;
    case Initial::Fixed:
      setValue(b, f.kind == FieldKind::Money || f.kind == FieldKind::Computed
                      ? engine::Value(money::toDouble(money::parse(f.initialText).value_or(0)))
                      : engine::Value(f.initialText));
      break;
  }
}

void DescribedForm::setValue(const Box& b, const engine::Value& v) {
  const FieldSpec& f = *b.spec;
  switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Remark:
    case FieldKind::WholeNumber:
      static_cast<QLineEdit*>(b.widget)->setText(v.toString());
      break;
    case FieldKind::Decimal: {
      QString text = engine::displayText(v, engine::ColumnType::Decimal);
      if (f.decimals >= 0 && !v.isNull() && v.typeId() != QMetaType::QString)
        text = QString::number(v.toDouble(), 'f', f.decimals);
      static_cast<QLineEdit*>(b.widget)->setText(text);
      break;
    }
    case FieldKind::Money:
    case FieldKind::Computed:
      static_cast<MoneyEdit*>(b.widget)->setCents(v.typeId() == QMetaType::QString
                                                      ? money::parse(v.toString()).value_or(0)
                                                      : money::fromDouble(v.toDouble()));
      break;
    case FieldKind::Date:
      static_cast<DateBox*>(b.widget)->setValue(v.toDate());
      break;
    case FieldKind::DateAndTime: {
      const QDateTime dt =
          v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
      static_cast<DateBox*>(b.widget)->setValue(dt.date());
      b.time->setTime(dt.isValid() ? dt.time() : QTime(0, 0));
      break;
    }
    case FieldKind::PlateList:
    case FieldKind::DriverList:
    case FieldKind::FixedChoice:
    case FieldKind::LookupChoice:
      selectChoice(static_cast<QComboBox*>(b.widget), v.toString());
      break;
    case FieldKind::Photo:
      static_cast<PhotoPane*>(b.widget)->setPath(v.toString());
      break;
  }
}

engine::Value DescribedForm::value(const Box& b) const {
  switch (b.spec->kind) {
    case FieldKind::Money:
    case FieldKind::Computed:
      return static_cast<MoneyEdit*>(b.widget)->value();
    case FieldKind::Date: {
      const QDate d = static_cast<DateBox*>(b.widget)->value();
      return d.isValid() ? engine::Value(d) : engine::Value();
    }
    case FieldKind::DateAndTime: {
      const QDate d = static_cast<DateBox*>(b.widget)->value();
      return d.isValid() ? engine::Value(engine::storedDateTime(d, b.time->time()))
                         : engine::Value();
    }
    case FieldKind::Photo:
      return static_cast<PhotoPane*>(b.widget)->path();
    default:
      return text(b.spec->column);
  }
}

QString DescribedForm::text(const QString& column) const {
  const Box* b = box(column);
  if (!b) return QString();
  if (auto* e = qobject_cast<QLineEdit*>(b->widget)) return e->text().trimmed();
  if (auto* c = qobject_cast<QComboBox*>(b->widget)) return c->currentText().trimmed();
  if (auto* d = qobject_cast<DateBox*>(b->widget)) return d->isNull() ? QString() : d->text();
  if (auto* p = qobject_cast<PhotoPane*>(b->widget)) return p->path();
  return QString();
}

money::Cents DescribedForm::cents(const QString& column) const {
  const Box* b = box(column);
  if (!b) return 0;
  if (auto* m = qobject_cast<MoneyEdit*>(b->widget)) return m->cents();
  return money::parse(text(column)).value_or(0);
}

void DescribedForm::setComputation(const QString& column, std::function<money::Cents()> compute) {
  computations_.insert(column, std::move(compute));
}

void DescribedForm::recompute() {
  if (computing_) return;
  computing_ = true;
  for (auto it = computations_.begin(); it != computations_.end(); ++it)
    if (auto* m = qobject_cast<MoneyEdit*>(field(it.key()))) m->setCents(it.value()());
  computing_ = false;
}

void DescribedForm::prepareAdd(CallerMode mode) {
  loading_ = true;
  fillLists();
  for (const auto& b : boxes_) setInitial(b);
  loading_ = false;
  if (QWidget* k = field(spec_.keyColumn)) k->setEnabled(true);
  adding_ = true;
  key_ = engine::Value();
  mode_ = mode;
  if (tabs_) tabs_->setCurrentIndex(0);
  recompute();
  if (prepared_) prepared_();
}

void DescribedForm::prepareChange(const Record& row, CallerMode mode) {
  fillLists();
  setRecord(row);
  if (QWidget* k = field(spec_.keyColumn)) k->setEnabled(false);
  adding_ = false;
  key_ = row.value(spec_.keyColumn);
  mode_ = mode;
  if (tabs_) tabs_->setCurrentIndex(0);
  if (prepared_) prepared_();
}

void DescribedForm::showForm() {
  for (QWidget* w : order_)
    if (w->isEnabled()) {
      w->setFocus();
      break;
    }
  platform::execModal(window_);
}

void DescribedForm::setRecord(const Record& row) {
  // Stored totals show as stored: no recomputation while loading.
  loading_ = true;
  for (const auto& b : boxes_) setValue(b, row.value(b.spec->column));
  loading_ = false;
}

Record DescribedForm::record() const {
  Record r;
  for (const auto& b : boxes_) r[b.spec->column] = value(b);
  return r;
}

QString DescribedForm::requiredText(const Box& b) const {
  const QString t = text(b.spec->column);
  return b.spec->zeroIsEmpty && t == u'0' ? QString() : t;
}

bool DescribedForm::save() {
  for (const auto& b : boxes_)
    if (!b.spec->required.isEmpty() &&
        !checkRequired(window_, {{b.spec->required, b.widget, requiredText(b)}}))
      return false;
  const Record r = record();
  if (check_ && !check_(r)) return false;
  const bool added = adding_;
  try {
    write(r);
  } catch (const NotOneRow&) {
    platform::errorBox(window_, kVanished);
    return false;
  }
  afterSave(r, added);
  return true;
}

void DescribedForm::write(const Record& r) {
  const FormStatement st = adding_ ? insertStatement(spec_, r) : updateStatement(spec_, r, key_);
  engine::Dataset& q = ctx_.dm.ADOQ_change;
  q.close();
  q.setCommandText(st.sql);
  q.clearParams();
  for (const auto& p : st.params) q.setParam(p.first, p.second);
  if (adding_) {
    q.execute();
    return;
  }
  // A row changed or deleted meanwhile, or a key that is not unique:
  // nothing of the update stays.
  ctx_.dm.mainADOC.transaction([&] {
    if (q.execute() != 1) throw NotOneRow{};
  });
}

void DescribedForm::afterSave(const Record& r, bool added) {
  if (mode_ == CallerMode::Register) {
    if (register_)
      register_->refreshAfterSave();
    else if (spec_.dataset && (ctx_.dm.*spec_.dataset).isOpen())
      (ctx_.dm.*spec_.dataset).reopen();
  } else if (mode_ == CallerMode::MainWindow) {
    if (!spec_.savedMessage.isEmpty()) platform::warningBox(window_, spec_.savedMessage);
    if (savedFromMain_) savedFromMain_(r, added);
  }
}
