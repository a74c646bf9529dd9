/*
 * Builds an entry dialog from a FormSpec and moves one record between its widgets and the data
 * file. The constructor creates the widgets; prepareAdd() or prepareChange() then fills them and
 * settles whether save() inserts or updates, and showForm() runs the dialog. A change in a box
 * emits edited(), which recomputes the computed fields, and then runs the hooks of that column.
 * save() tests the boxes, runs the form's check and the write in one transaction, and passes the
 * result on to the register or the main window. loading_ and quiet_ keep values set by the form
 * itself from being taken for the user's.
 */
#include "kit/describedform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "kit/choices.h"
#include "kit/guard.h"
#include "kit/photo.h"
#include "kit/photopane.h"
#include "kit/registerwindow.h"
#include "kit/tovikDM.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

// An update that did not change exactly one row; rolled back.
struct NotOneRow {};
// The form's check refused the record; rolled back.
struct Refused {};

// The largest amount a money box takes: 11 digits before the point, which
// a stored floating-point amount keeps to the cent.
constexpr money::Cents kMaxCents = 9'999'999'999'999;

const QString kComputedLook = QStringLiteral("color: red; background: rgb(240, 251, 255);");

// Runs a function when the focus leaves a widget for another widget of the
// program (not when a window or a popup takes it).
class LeaveWatch final : public QObject {
 public:
  // The box is the Qt parent and deletes the watch with itself, so callers need not keep the
  // pointer.
  LeaveWatch(QWidget* box, std::function<void()> fn) : QObject(box), fn_(std::move(fn)) {
    box->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) fn_();
    }
    // The event is only observed; the box must still get it to handle its own loss of focus.
    return false;
  }

 private:
  std::function<void()> fn_;
};

const QString kVanished = QStringLiteral("该记录已被修改或删除，未保存任何内容。");

// Several widgets right of a box share its grid cell.
QWidget* beside(QWidget* page, const QList<QWidget*>& widgets) {
  if (widgets.isEmpty()) return nullptr;
  // A lone widget goes into the cell itself; a holder is made only for two or more, such as a time
  // box and a side button.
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
  // Each Box made here keeps a pointer to its FieldSpec inside spec_.fields, so that list must not
  // be changed or replaced afterwards.
  build(besideFn);
  if (spec_.size.isValid()) window_->resize(spec_.size);
}

// Creates the widget for a field's kind, still without a value. Only a fixed choice gets its items
// here, since they stand in the description; the lists read from tables wait for fillLists().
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
    case FieldKind::Computed:
      return new MoneyEdit(page);
    case FieldKind::Date:
    case FieldKind::DateAndTime:
      return new DateBox(f.nullableDate, page);
    case FieldKind::PlateList: {
      auto* c = new QComboBox(page);
      searchAsTyped(c);
      return c;
    }
    case FieldKind::DriverList:
    case FieldKind::LookupChoice:
      return new QComboBox(page);
    case FieldKind::FixedChoice: {
      auto* c = new QComboBox(page);
      fillChoices(c, f.choices);
      return c;
    }
    case FieldKind::Photo: {
      auto* pane = new PhotoPane(PhotoButtons{f.chooseCaption, f.clearCaption, f.zoomCaption,
                                              f.zoomNoPhoto, f.zoomUnreadable},
                                 page);
      // viewer_ is read at the click, so a viewer set after the form was built is used; while
      // there is none, a zoom request does nothing.
      connect(pane, &PhotoPane::zoomRequested, this, [this](const QString& path) {
        if (viewer_) viewer_->showPicture(path, window_);
      });
      return pane;
    }
    case FieldKind::Check:
      return new QCheckBox(f.caption, page);
    case FieldKind::MultiLine: {
      auto* t = new QPlainTextEdit(page);
      // Tab moves on to the next field and puts no tab character into the text.
      t->setTabChangesFocus(true);
      // Four text lines and 10 pixels more: a line spacing of 16 gives a height of 74.
      t->setFixedHeight(t->fontMetrics().lineSpacing() * 4 + 10);
      return t;
    }
    case FieldKind::Label: {
      auto* l = new QLabel(page);
      l->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
      // Read out as the value it shows; the caption describes it.
      l->setAccessibleDescription(f.caption);
      return l;
    }
  }
  return nullptr;
}

void DescribedForm::build(const Beside& besideFn) {
  // A form without tabs still has one page, number 0, which is placed directly in the window.
  const int pageCount = std::max(1, int(spec_.tabs.size()));
  // Per page: the widget in the tab, the grid of its fields, its photo.
  QList<QWidget*> pages;
  std::vector<std::unique_ptr<FormGrid>> grids(static_cast<size_t>(pageCount));
  std::vector<QWidget*> photos(static_cast<size_t>(pageCount), nullptr);
  if (!spec_.tabs.isEmpty()) tabs_ = new QTabWidget(window_);
  for (int p = 0; p < pageCount; ++p) {
    const FieldSpec* photo = nullptr;
    bool fields = false;
    for (const auto& f : spec_.fields) {
      if (f.page != p) continue;
      if (f.kind == FieldKind::Photo)
        photo = &f;
      else
        fields = true;
    }
    // Each page is in its place before it is filled: moving a filled page
    // into the window styles every field of it again. A photo alone fills
    // its page; beside fields it stands right of them.
    QWidget* page = photo && !fields ? makeBox(*photo, nullptr) : new QWidget;
    if (tabs_)
      tabs_->addTab(page, spec_.tabs[p]);
    else
      page->setParent(window_);
    if (photo && !fields) photos[size_t(p)] = page;
    if (fields) {
      QWidget* gridHolder = page;
      if (photo) {
        auto* h = new QHBoxLayout(page);
        gridHolder = new QWidget(page);
        h->addWidget(gridHolder, 1);
        photos[size_t(p)] = makeBox(*photo, page);
        h->addWidget(photos[size_t(p)]);
      }
      grids[size_t(p)] = std::make_unique<FormGrid>(gridHolder);
      if (spec_.boxWidth > 0) grids[size_t(p)]->setBoxWidth(spec_.boxWidth);
    }
    pages << page;
  }
  boxes_.reserve(spec_.fields.size());
  for (const auto& f : spec_.fields) {
    // formSpecProblems() names this fault of a description.
    if (f.page < 0 || f.page >= pageCount) throw std::logic_error("entry field on no page");
    QWidget* page = pages[f.page];
    // The photo pane was already made with its page above; every other kind gets its widget here.
    Box b{&f, f.kind == FieldKind::Photo ? photos[size_t(f.page)] : makeBox(f, page)};
    if (!b.widget) throw std::logic_error("two photos on one page");
    b.widget->setObjectName(f.name());
    if (!f.hint.isEmpty()) b.widget->setToolTip(f.hint);
    if (f.maxLength > 0)
      if (auto* e = qobject_cast<QLineEdit*>(b.widget)) e->setMaxLength(f.maxLength);
    if (f.isComputed()) {
      auto* e = static_cast<QLineEdit*>(b.widget);
      e->setReadOnly(true);
      if (!f.chained) e->setFocusPolicy(Qt::NoFocus);
      e->setStyleSheet(kComputedLook);
    }
    if (f.kind != FieldKind::Photo) {
      QList<QWidget*> extras;
      if (f.kind == FieldKind::DateAndTime) {
        b.time = makeTimeBox(page);
        b.time->setObjectName(f.name() + QStringLiteral("时间"));
        b.time->setAccessibleName(f.caption + QStringLiteral("时间"));
        extras << b.time;
      }
      if (!f.sideCaption.isEmpty()) {
        auto* side = new QPushButton(f.sideCaption, page);
        side->setObjectName(f.column + QStringLiteral("按钮"));
        side->setFixedWidth(30);
        // Push buttons in a QDialog are auto-default, so without this Enter in a box could press
        // the side button.
        side->setAutoDefault(false);
        side->setToolTip(f.sideHint);
        sideButtons_.insert(f.column, side);
        extras << side;
      }
      if (besideFn)
        if (QWidget* w = besideFn(f, page)) extras << w;
      // Every page with a field other than a photo got its grid in the loop above, so the pointer
      // is set here.
      FormGrid& grid = *grids[size_t(f.page)];
      if (!f.headings.isEmpty()) grid.addHeading(f.headings);
      // A check box carries its caption itself.
      const QString caption = f.kind == FieldKind::Check ? QString() : f.caption;
      if (f.isWide())
        grid.addWide(caption, b.widget);
      else
        grid.add(caption, b.widget, beside(page, extras));
      // The order in which Enter walks the boxes. Labels are left out, and so are computed fields
      // that are not chained; a time box follows directly after its date.
      if ((!f.isComputed() || f.chained) && f.kind != FieldKind::Label) order_ << b.widget;
      if (b.time) order_ << b.time;
    }
    watch(b);
    boxes_.push_back(b);
  }
  // A page that holds only a photo has no grid.
  for (auto& g : grids)
    if (g) g->finish();
  // While a whole record is being filled in, each box would start a computation over half-filled
  // inputs. prepareAdd() and setRecord() therefore recompute once, after loading_ is cleared.
  connect(this, &DescribedForm::edited, this, [this] {
    if (!loading_) recompute();
  });

  auto* layout = new QVBoxLayout(window_);
  layout->addWidget(tabs_ ? static_cast<QWidget*>(tabs_) : pages[0], 1);
  QList<QPushButton*> buttons;
  const QStringList captions =
      spec_.extrasBeforeSave
          ? spec_.extraButtons + QStringList{spec_.saveCaption, spec_.cancelCaption}
          : QStringList{spec_.saveCaption} + spec_.extraButtons + QStringList{spec_.cancelCaption};
  layout->addLayout(buttonRow(window_, captions, &buttons));
  const int extras = int(spec_.extraButtons.size());
  // The positions follow the order of captions. With two extra buttons, save is number 2 and the
  // extras are 0 and 1 when extrasBeforeSave is set; otherwise save is 0 and the extras are 1 and
  // 2. Cancel is last in both cases.
  save_ = buttons[spec_.extrasBeforeSave ? extras : 0];
  cancel_ = buttons.last();
  extraButtons_ = buttons.mid(spec_.extrasBeforeSave ? 0 : 1, extras);
  chainEnter(window_, order_);
  connectSaveCancel(window_, save_, buttons.last(), [this] { return save(); });
}

// Any change of an input recomputes the computed fields; a change the
// user makes runs the field's change hooks.
void DescribedForm::watch(const Box& b) {
  const FieldSpec& f = *b.spec;
  // These boxes only show results; if they were watched, the form's own output would count as new
  // input.
  if (f.isComputed() || f.kind == FieldKind::Label) return;
  const QString column = f.column;
  // edited() goes first, so a hook that reads a computed field finds it already worked out from
  // the new input.
  auto changed = [this, column] {
    emit edited();
    changedByUser(column);
  };
  // The signal is chosen by widget class and not by field kind, so a new kind built on one of
  // these classes is watched without a change here.
  if (auto* e = qobject_cast<QLineEdit*>(b.widget))
    connect(e, &QLineEdit::textChanged, this, changed);
  if (auto* c = qobject_cast<QComboBox*>(b.widget))
    connect(c, &QComboBox::currentIndexChanged, this, changed);
  if (auto* d = qobject_cast<QDateEdit*>(b.widget))
    connect(d, &QDateEdit::dateChanged, this, changed);
  if (auto* c = qobject_cast<QCheckBox*>(b.widget)) connect(c, &QCheckBox::toggled, this, changed);
  if (auto* t = qobject_cast<QPlainTextEdit*>(b.widget))
    connect(t, &QPlainTextEdit::textChanged, this, changed);
  if (b.time) connect(b.time, &QTimeEdit::timeChanged, this, changed);
}

void DescribedForm::changedByUser(const QString& column) {
  // quiet_ is a count because the silent stretches nest: a hook runs with it at 1, a setValue()
  // inside the hook raises it to 2 and brings it back to 1, and the rest of the hook stays quiet.
  // A flag would be cleared too early.
  if (loading_ || quiet_ > 0) return;
  // A hook's own settings are the form's code, not the user's.
  ++quiet_;
  // A copy of the list, so a hook that registers another one through onChange() does not disturb
  // the loop.
  const auto hooks = changeHooks_.values(column);
  try {
    for (const auto& fn : hooks) fn();
  } catch (...) {
    // If a failing hook left the count raised, the hooks would ignore every later change by the
    // user.
    --quiet_;
    throw;
  }
  --quiet_;
}

void DescribedForm::onChange(const QStringList& columns, std::function<void()> fn) {
  for (const QString& c : columns) changeHooks_.insert(c, fn);
}

void DescribedForm::onLeave(const QString& column, std::function<void()> fn) {
  const Box* b = box(column);
  if (!b) throw std::logic_error("no such field to leave");
  // Leaving for "取消" (or any way out of the form) checks nothing.
  new LeaveWatch(b->widget, [this, fn = std::move(fn)] {
    // When the focus-out event arrives, focusWidget() already names the widget that takes the
    // focus, which is how a move to the cancel button is recognised. The visibility test covers
    // focus lost because the form is closing.
    if (!loading_ && window_->isVisible() && QApplication::focusWidget() != cancel_)
      guarded(window_, fn);
  });
}

// Buttons are found by the text they show, so the caption must match the description exactly; of
// two equal captions the first one wins.
QPushButton* DescribedForm::button(const QString& caption) const {
  for (QPushButton* b : extraButtons_)
    if (b->text() == caption) return b;
  return nullptr;
}

QPushButton* DescribedForm::sideButton(const QString& column) const {
  return sideButtons_.value(column);
}

void DescribedForm::setButtonAction(const QString& caption, std::function<void()> action) {
  QPushButton* b = button(caption);
  if (!b) throw std::logic_error("no such button");
  // Each call adds a connection: two actions set for one button both run on a click.
  connect(b, &QPushButton::clicked, this,
          [this, action = std::move(action)] { guarded(window_, action); });
}

// The pointer leads into boxes_, which no longer grows once build() is done, so it stays valid as
// long as the form. An unknown column gives null.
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
  // Null for an unknown column and also for a field that is not a photo.
  return qobject_cast<PhotoPane*>(field(column));
}

// Runs at each prepare call, so rows added to the tables since the last opening appear in the
// lists. It must come before the values are set, because selectChoice() can only select an item
// that is already there.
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
        // A fixed choice keeps its items from makeBox() and loses only its selection.
        c->setCurrentIndex(-1);
    }
  }
}

void DescribedForm::setInitial(const Box& b) {
  const FieldSpec& f = *b.spec;
  const bool money = f.kind == FieldKind::Money || f.kind == FieldKind::Computed;
  switch (f.initial) {
    case Initial::Empty:
      setValue(b, engine::Value());
      break;
    case Initial::Zero:
      // The money boxes get a number and the others the text "0", because setValue() applies
      // f.decimals to numbers only.
      setValue(b, money ? engine::Value(0.0) : engine::Value(QStringLiteral("0")));
      break;
    case Initial::Today:
      setValue(b, f.kind == FieldKind::DateAndTime ? engine::Value(platform::now())
                                                   : engine::Value(platform::today()));
      break;
    case Initial::Fixed:
      // A fixed amount that cannot be parsed starts as 0.
      setValue(b, money ? engine::Value(money::toDouble(money::parse(f.initialText).value_or(0)))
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
      // Fixes the number of places of a numeric value: 2.5 with decimals 2 becomes 2.50. A value
      // that comes as text keeps its own places.
      if (f.decimals >= 0 && !v.isNull() && v.typeId() != QMetaType::QString)
        text = QString::number(v.toDouble(), 'f', f.decimals);
      // Pads with zeros and never cuts. With minimumDecimals 2, "3.5" has one place and becomes
      // "3.50", while "3" becomes "3." and then "3.00". With 0, "3" becomes "3." as well, gets no
      // zeros, and the last test takes the point off again.
      if (f.minimumDecimals >= 0 && !text.isEmpty()) {
        if (!text.contains(u'.')) text += u'.';
        const int shown = int(text.size() - text.indexOf(u'.') - 1);
        if (shown < f.minimumDecimals) text += QString(f.minimumDecimals - shown, u'0');
        if (text.endsWith(u'.')) text.chop(1);
      }
      static_cast<QLineEdit*>(b.widget)->setText(text);
      break;
    }
    case FieldKind::Money:
    case FieldKind::Computed:
      // Text is parsed as an amount and any other value is converted from floating point to whole
      // cents; text that does not parse counts as 0.
      static_cast<MoneyEdit*>(b.widget)->setCents(v.typeId() == QMetaType::QString
                                                      ? money::parse(v.toString()).value_or(0)
                                                      : money::fromDouble(v.toDouble()));
      break;
    case FieldKind::Date:
      static_cast<DateBox*>(b.widget)->setValue(v.toDate());
      break;
    case FieldKind::DateAndTime: {
      // A value that holds only a date gets midnight as its time. Null gives an invalid dt, so the
      // date box receives an invalid date and the time goes to 00:00.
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
    case FieldKind::Check:
      // Without checkedText the column holds a truth value. With it, only exactly that text ticks
      // the box; null or any other text leaves it clear.
      static_cast<QCheckBox*>(b.widget)->setChecked(
          f.checkedText.isEmpty() ? v.toBool() : v.toString() == f.checkedText);
      break;
    case FieldKind::MultiLine:
      static_cast<QPlainTextEdit*>(b.widget)->setPlainText(v.toString());
      break;
    case FieldKind::Label: {
      const int id = v.typeId();
      // The type of the value picks the format, since a label's description does not say what its
      // column holds.
      static_cast<QLabel*>(b.widget)->setText(
          id == QMetaType::QDate       ? engine::displayText(v, engine::ColumnType::Date)
          : id == QMetaType::QDateTime ? engine::displayText(v, engine::ColumnType::DateTime)
                                       : v.toString());
      break;
    }
  }
}

// The counterpart of setValue(): reads a box back as the value to store. A date box without a
// valid date gives null, whatever its time box shows.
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
    case FieldKind::Check: {
      const bool on = static_cast<QCheckBox*>(b.widget)->isChecked();
      if (b.spec->checkedText.isEmpty()) return on;
      return on ? b.spec->checkedText : b.spec->uncheckedText;
    }
    default:
      // The remaining kinds come back as trimmed text, numbers included: a count of 12 leaves the
      // form as "12".
      return text(b.spec->column);
  }
}

engine::Value DescribedForm::value(const QString& column) const {
  const Box* b = box(column);
  return b ? value(*b) : engine::Value();
}

void DescribedForm::setValue(const QString& column, const engine::Value& v) {
  const Box* b = box(column);
  if (!b) throw std::logic_error("no such field to set");
  // Silences the change hooks only. edited() is still emitted, so computed fields follow a value
  // set by code, except during loading.
  ++quiet_;
  setValue(*b, v);
  --quiet_;
}

QString DescribedForm::text(const QString& column) const {
  const Box* b = box(column);
  if (!b) return QString();
  if (auto* e = qobject_cast<QLineEdit*>(b->widget)) return e->text().trimmed();
  if (auto* c = qobject_cast<QComboBox*>(b->widget)) return c->currentText().trimmed();
  if (auto* d = qobject_cast<DateBox*>(b->widget)) return d->isNull() ? QString() : d->text();
  if (auto* p = qobject_cast<PhotoPane*>(b->widget)) return p->path();
  if (auto* t = qobject_cast<QPlainTextEdit*>(b->widget)) return t->toPlainText().trimmed();
  if (auto* l = qobject_cast<QLabel*>(b->widget)) return l->text().trimmed();
  // value() handles a check box itself and does not call text() for it, so the two do not run in a
  // circle.
  if (qobject_cast<QCheckBox*>(b->widget)) return value(*b).toString();
  return QString();
}

// Works for any field: a box that is no MoneyEdit has its text parsed. An unknown column or
// unreadable text gives 0.
money::Cents DescribedForm::cents(const QString& column) const {
  const Box* b = box(column);
  if (!b) return 0;
  if (auto* m = qobject_cast<MoneyEdit*>(b->widget)) return m->cents();
  return money::parse(text(column)).value_or(0);
}

// For a money field, compute must return whole cents, so 12.50 is returned as 1250; for other
// kinds it returns the value to show. Nothing is computed here: the result appears at the next
// recompute().
void DescribedForm::setComputation(const QString& column, std::function<engine::Value()> compute) {
  const Box* b = box(column);
  if (!b || !b->spec->isComputed()) throw std::logic_error("no such computed field");
  computations_.insert(column, std::move(compute));
}

void DescribedForm::recompute() {
  // A computation that sets another field emits edited(), which leads back here; the flag ends
  // that circle.
  if (computing_) return;
  computing_ = true;
  ++quiet_;
  // One pass in the container's own order, so a computation that reads another computed field
  // cannot count on it being up to date.
  for (auto it = computations_.begin(); it != computations_.end(); ++it) {
    const Box* b = box(it.key());
    const engine::Value v = it.value()();
    if (b->spec->kind == FieldKind::Computed || b->spec->kind == FieldKind::Money)
      static_cast<MoneyEdit*>(b->widget)->setCents(v.toLongLong());  // whole cents
    else
      setValue(*b, v);
  }
  --quiet_;
  computing_ = false;
}

// Sets the start values with hooks and computations off and then computes once. prepared_ runs
// last, when the mode, the key and all boxes are settled, so it can still change them.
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
  // The key of an existing record is locked, as the update is built with the key that was read;
  // prepareAdd() unlocks it again because one form serves both uses.
  if (QWidget* k = field(spec_.keyColumn)) k->setEnabled(false);
  adding_ = false;
  // Taken from the row and not from the box, which would return it as trimmed text.
  key_ = row.value(spec_.keyColumn);
  mode_ = mode;
  if (tabs_) tabs_->setCurrentIndex(0);
  if (prepared_) prepared_();
}

void DescribedForm::showForm() {
  // The focus goes to the first box that is enabled, so a change form passes over its locked key.
  // The form must have been prepared before.
  for (QWidget* w : order_)
    if (w->isEnabled()) {
      w->setFocus();
      break;
    }
  platform::execModal(window_);
}

// Shows the row just as it is, computed columns included. setRecord() adds a recomputation; save()
// calls load() alone, so the form keeps the amounts that were written.
void DescribedForm::load(const Record& row) {
  loading_ = true;
  for (const auto& b : boxes_) setValue(b, row.value(b.spec->column));
  loading_ = false;
}

void DescribedForm::setRecord(const Record& row) {
  load(row);
  recompute();
}

Record DescribedForm::record() const {
  Record r;
  // Every field is included, also labels and computed ones.
  for (const auto& b : boxes_) r[b.spec->column] = value(b);
  return r;
}

QString DescribedForm::requiredText(const Box& b) const {
  const QString t = text(b.spec->column);
  // A count of only zeros is a count of none.
  const bool zero = !t.isEmpty() && t.count(u'0') == t.size();
  // With zeroIsEmpty, "0" and "000" count as missing, while "10" and "0.0" are kept.
  return b.spec->zeroIsEmpty && zero ? QString() : t;
}

// Whole numbers within their field's range, amounts within what a money
// column keeps; the first one outside is named and takes the focus.
bool DescribedForm::withinRanges() {
  for (const auto& b : boxes_) {
    const FieldSpec& f = *b.spec;
    QString problem;
    if (f.kind == FieldKind::WholeNumber) {
      const QString t = text(f.column);
      // An empty count is accepted where nullableDate is set. Elsewhere it counts as 0, so a range
      // of 1 to 12 refuses an empty box.
      if (t.isEmpty() && f.nullableDate) continue;
      bool ok = true;
      const qint64 n = t.isEmpty() ? 0 : t.toLongLong(&ok);
      // ok is false for text that is not a whole number and for one too large for 64 bits; both
      // get the range message.
      if (!ok || n < f.minimum || n > f.maximum)
        problem = QStringLiteral("%1必须在%2到%3之间！")
                      .arg(f.messageName())
                      .arg(f.minimum)
                      .arg(f.maximum);
    } else if (auto* m = qobject_cast<MoneyEdit*>(b.widget)) {
      // Computed amounts are tested too, since they also stand in a MoneyEdit. The limit itself
      // passes: 99,999,999,999.99 is accepted and one cent more is refused, and the same holds
      // below zero.
      const auto c = money::parse(m->text());
      if (!c || *c > kMaxCents || *c < -kMaxCents)
        problem = QStringLiteral("%1超出金额范围（最多11位整数）！").arg(f.messageName());
    }
    if (problem.isEmpty()) continue;
    platform::errorBox(window_, problem);
    // A computed box that takes no focus is only named in the message.
    if (b.widget->focusPolicy() != Qt::NoFocus) b.widget->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

// Returns true only after the record is written. Missing entries and ranges are tested first, so a
// form with such a fault never opens a transaction.
bool DescribedForm::save() {
  for (const auto& b : boxes_)
    if (!b.spec->required.isEmpty() &&
        !checkRequired(window_, {{b.spec->required, b.widget, requiredText(b)}}))
      return false;
  if (!withinRanges()) return false;
  Record r = record();
  const bool added = adding_;
  // The check sees the rows the write goes into: a duplicate it looks for
  // cannot arrive between the two.
  try {
    ctx_.dm.mainADOC.transaction([&] {
      // check_ may change r, and the changed record is what is written and shown afterwards. A
      // refusal shows no message here, so telling the user why is up to check_.
      if (check_ && !check_(r)) throw Refused{};
      write(r);
    });
  } catch (const Refused&) {
    return false;
  } catch (const NotOneRow&) {
    platform::errorBox(window_, kVanished);
    return false;
  }
  // The form shows what was written, as the check left it.
  load(r);
  afterSave(r, added);
  return true;
}

// Builds and runs the one statement that stores the record; save() calls it inside its
// transaction, which the exception below undoes.
void DescribedForm::write(const Record& r) {
  const FormStatement st = adding_ ? insertStatement(spec_, r) : updateStatement(spec_, r, key_);
  engine::Dataset& q = ctx_.dm.ADOQ_change;
  q.close();
  q.setCommandText(st.sql);
  // ADOQ_change belongs to the data module and is used again for each save, so parameters of the
  // last statement must go before the new ones are bound.
  q.clearParams();
  for (const auto& p : st.params) q.setParam(p.first, p.second);
  // A row changed or deleted meanwhile, or a key that is not unique:
  // nothing of the update stays.
  if (q.execute() != 1 && !adding_) throw NotOneRow{};
}

// Called once the transaction has succeeded. In register mode the linked register window is
// refreshed or, without one, the described dataset is reopened if it is open. In main-window mode
// the message, if there is one, comes before savedFromMain_. Any other mode needs nothing.
void DescribedForm::afterSave(const Record& r, bool added) {
  if (mode_ == CallerMode::Register) {
    // Only a register that is shown is refreshed: a closed dataset stays
    // closed and reads nothing.
    if (register_)
      register_->refreshAfterSave();
    else if (spec_.dataset && (ctx_.dm.*spec_.dataset).isOpen())
      (ctx_.dm.*spec_.dataset).reopen();
  } else if (mode_ == CallerMode::MainWindow) {
    if (!spec_.savedMessage.isEmpty()) platform::warningBox(window_, spec_.savedMessage);
    if (savedFromMain_) savedFromMain_(r, added);
  }
}
