#include "kit/entryform.h"

#include <algorithm>

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "engine/dataset.h"
#include "engine/value.h"
#include "kit/guard.h"
#include "platform/services.h"

namespace {

// Enter in a field of the order moves the focus to the next enabled,
// visible one; the key is not passed on. A wrapping chain goes from the last
// field back to the first; an open one moves on from the last field as Tab
// does (the small dialogs land on their button).
class EnterChain final : public QObject {
 public:
  EnterChain(QObject* owner, QList<QPointer<QWidget>> order, bool wrap)
      : QObject(owner), order_(std::move(order)), wrap_(wrap) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    // The keypad's Enter comes with the keypad modifier.
    if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QTextEdit*>(watched)) return false;
    auto* watchedWidget = qobject_cast<QWidget*>(watched);
    for (int i = 0; i < order_.size(); ++i) {
      QWidget* w = order_[i];
      if (!w || (w != watchedWidget && !w->isAncestorOf(watchedWidget))) continue;
      const int steps = wrap_ ? int(order_.size()) : int(order_.size()) - i - 1;
      for (int j = 1; j <= steps; ++j) {
        QWidget* next = order_[(i + j) % order_.size()];
        if (next && next->isEnabled() && next->isVisibleTo(next->window())) {
          next->setFocus(Qt::TabFocusReason);
          if (auto* le = qobject_cast<QLineEdit*>(next)) le->selectAll();
          return true;
        }
      }
      if (!wrap_) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
      }
      return true;
    }
    return false;
  }

 private:
  QList<QPointer<QWidget>> order_;
  bool wrap_;
};

// The focused field aqua with blue text, the others in the window colour
// (through a widget style sheet, since the application's skin sets edit
// backgrounds).
class FocusHighlight final : public QObject {
 public:
  explicit FocusHighlight(QWidget* field) : QObject(field), field_(field) {
    field->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_) return false;
    if (event->type() == QEvent::FocusIn)
      field_->setStyleSheet(QStringLiteral("background: aqua; color: blue;"));
    else if (event->type() == QEvent::FocusOut)
      field_->setStyleSheet(QString());
    return false;
  }

 private:
  QWidget* field_;
};

void installChain(QObject* owner, const QList<QWidget*>& order, bool wrap) {
  QList<QPointer<QWidget>> guarded;
  for (QWidget* w : order) guarded << QPointer<QWidget>(w);
  auto* chain = new EnterChain(owner, guarded, wrap);
  for (QWidget* w : order) {
    w->installEventFilter(chain);
    // A date box's inner line edit gets the key first.
    if (auto* d = qobject_cast<QAbstractSpinBox*>(w))
      if (auto* le = d->findChild<QLineEdit*>()) le->installEventFilter(chain);
  }
}

}  // namespace

void chainEnter(QWidget* owner, const QList<QWidget*>& order) {
  installChain(owner, order, true);
}

void setUpEntryFields(const QList<QWidget*>& fields, bool highlight) {
  if (fields.isEmpty()) return;
  installChain(fields.first(), fields, false);
  if (highlight)
    for (QWidget* f : fields) new FocusHighlight(f);
}

Record currentRecord(const engine::Dataset& ds) {
  Record r;
  for (int i = 0; i < ds.fieldCount(); ++i) r[ds.fieldName(i)] = ds.field(i);
  return r;
}

void makeIntegerBox(QLineEdit* box) {
  box->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}

void makeDecimalBox(QLineEdit* box) {
  box->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), box));
}

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent) {
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("-?[0-9]{0,11}(\\.[0-9]*)?")), this));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setCents(0);
  connect(this, &QLineEdit::textChanged, this, [this] { emit centsChanged(cents()); });
}

money::Cents MoneyEdit::cents() const {
  return money::parse(text()).value_or(0);
}

void MoneyEdit::setCents(money::Cents cents) {
  setText(money::format(cents));
}

void MoneyEdit::focusOutEvent(QFocusEvent* e) {
  const QString shown = money::format(cents());
  if (text() != shown) setText(shown);
  QLineEdit::focusOutEvent(e);
}

void MoneyEdit::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  // A click, not a drag that selected a part.
  if (e->button() == Qt::LeftButton && !hasSelectedText() && text() == money::format(0))
    selectAll();
}

namespace {
const QDate kNullDate(1752, 9, 14);
constexpr int kSectionDigits[3] = {4, 2, 2};  // year, month, day

bool isSeparator(const QString& typed) {
  return typed == QStringLiteral("-") || typed == QStringLiteral("/") ||
         typed == QStringLiteral(".");
}

bool isTypedDigit(const QKeyEvent* e) {
  const QString typed = e->text();
  return typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128 &&
         !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// A refused entry is told at its box. The tip is shown once the focus has
// settled: one shown while the focus moves on is hidden at once.
void showRefusal(QWidget* box, const QString& text) {
  QApplication::beep();
  QTimer::singleShot(0, box, [box, text] {
    if (box->isVisible()) QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box);
  });
}
}  // namespace

DateBox::DateBox(bool nullable, QWidget* parent) : QDateEdit(parent), nullable_(nullable) {
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setCalendarPopup(true);
  if (nullable_) {
    setMinimumDate(kNullDate);
    setSpecialValueText(QStringLiteral(" "));
  }
  setDate(platform::services().clock ? platform::today() : QDate::currentDate());
}

void DateBox::childEvent(QChildEvent* e) {
  // The date edit makes its calendar popup, a child window, at the first
  // popup; from then on its showing is watched.
  if (e->added() && e->child()->isWidgetType()) e->child()->installEventFilter(this);
  QDateEdit::childEvent(e);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
  // The calendar of an empty box opens on today's month.
  if (event->type() == QEvent::Show && isNull() && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow()) {
    if (QCalendarWidget* calendar = watched->findChild<QCalendarWidget*>()) {
      const QDate today = platform::services().clock ? platform::today() : QDate::currentDate();
      calendar->setCurrentPage(today.year(), today.month());
    }
  }
  return QDateEdit::eventFilter(watched, event);
}

bool DateBox::isNull() const {
  if (typing_) return nullable_ && !value().isValid();
  return nullable_ && date() == kNullDate;
}

void DateBox::setNull() {
  typing_ = false;
  if (nullable_) setDate(kNullDate);
}

QDate DateBox::value() const {
  if (typing_) {
    // Read before the typing ended: the date it would give.
    const QDate typed = typedDate();
    return typed.isValid() ? typed : before_;
  }
  return isNull() ? QDate() : date();
}

void DateBox::setValue(const QDate& d) {
  typing_ = false;
  if (!d.isValid())
    setNull();
  else
    setDate(d);
}

// Typed digits go into year, month and day in the order shown, starting at
// the section under the cursor (the year when the box is empty or wholly
// selected). A section moves on once full, or early at a separator, or when
// no further digit could follow (a month from 2, a day from 4). The sections
// not typed keep their values (today's in an empty box); the date is taken
// when the day is full or the box is left, and a date that does not exist
// is refused: the box keeps what it had before the typing.
void DateBox::beginEntry() {
  before_ = value();
  const QDate base = isNull() ? platform::today() : date();
  parts_[0] = QString::number(base.year()).rightJustified(4, QLatin1Char('0'));
  parts_[1] = QString::number(base.month()).rightJustified(2, QLatin1Char('0'));
  parts_[2] = QString::number(base.day()).rightJustified(2, QLatin1Char('0'));
  const bool whole =
      !lineEdit()->selectedText().isEmpty() && lineEdit()->selectedText() == lineEdit()->text();
  part_ = 0;
  if (!isNull() && !whole) {
    if (currentSection() == MonthSection) part_ = 1;
    if (currentSection() == DaySection) part_ = 2;
  }
  fresh_ = true;
  typing_ = true;
  yearTyped_ = false;
  plainDigits_ = part_ == 0;
  digits_.clear();
}

void DateBox::nextPart() {
  if (part_ == 2) {
    finishEntry();
    return;
  }
  ++part_;
  fresh_ = true;
  showEntry();
}

void DateBox::showEntry() {
  const QString text = parts_[0] + QLatin1Char('-') + parts_[1] + QLatin1Char('-') + parts_[2];
  // Unheard and unchecked by the date edit, which would put its own
  // sections back.
  const QSignalBlocker quiet(lineEdit());
  const QValidator* check = lineEdit()->validator();
  lineEdit()->setValidator(nullptr);
  lineEdit()->setText(text);
  lineEdit()->setValidator(check);
  int end = parts_[0].size();
  if (part_ >= 1) end += 1 + parts_[1].size();
  if (part_ == 2) end += 1 + parts_[2].size();
  if (fresh_) {
    // The section about to be typed is selected.
    const int from = end - parts_[part_].size();
    lineEdit()->setSelection(from, parts_[part_].size());
  } else {
    lineEdit()->setCursorPosition(end);
  }
}

void DateBox::finishEntry() {
  if (!typing_) return;
  typing_ = false;
  const QDate d = typedDate();
  const bool ok = d.isValid();
  if (ok)
    setDate(d);
  else
    setValue(before_);
  // The text in full even when the date is the one already held.
  lineEdit()->setText(isNull() ? specialValueText() : textFromDateTime(dateTime()));
  if (!ok && !parts_[0].isEmpty()) showRefusal(this, QStringLiteral("日期不正确"));
}

QDate DateBox::typedDate() const {
  if (parts_[0].isEmpty()) return {};
  QString year = parts_[0], month = parts_[1], day = parts_[2];
  if (plainDigits_ && digits_.size() == 6) {
    year = digits_.left(2);
    month = digits_.mid(2, 2);
    day = digits_.mid(4, 2);
  }
  const bool shortYear = year.size() == 2 && (yearTyped_ || plainDigits_);
  const QDate d(year.toInt() + (shortYear ? 2000 : 0), month.toInt(), day.toInt());
  const bool ok =
      d.isValid() && d >= minimumDate() && d <= maximumDate() && !(nullable_ && d == kNullDate);
  return ok ? d : QDate();
}

void DateBox::keyPressEvent(QKeyEvent* e) {
  if (nullable_ && !typing_ && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) &&
      (isNull() || lineEdit()->selectedText() == lineEdit()->text())) {
    setNull();
    return;
  }
  const QString typed = e->text();
  if (isTypedDigit(e)) {
    if (!typing_) beginEntry();
    if (fresh_) parts_[part_].clear();
    fresh_ = false;
    parts_[part_] += typed;
    digits_ += typed;
    if (part_ == 0) yearTyped_ = true;
    const int lead = parts_[part_].at(0).digitValue();
    const bool full = parts_[part_].size() == kSectionDigits[part_] || (part_ == 1 && lead > 1) ||
                      (part_ == 2 && lead > 3);
    if (full)
      nextPart();
    else
      showEntry();
    return;
  }
  if (typing_ && isSeparator(typed)) {
    // A separator right after a section moved on by itself belongs to it.
    plainDigits_ = false;
    if (!fresh_) nextPart();
    return;
  }
  if (typing_ && e->key() == Qt::Key_Backspace) {
    if (!fresh_ && !parts_[part_].isEmpty()) {
      parts_[part_].chop(1);
      digits_.chop(1);
    }
    if (parts_[part_].isEmpty()) fresh_ = true;
    showEntry();
    return;
  }
  if (typing_ && e->key() == Qt::Key_Escape) {
    parts_[0].clear();  // not a date: the value before comes back
    finishEntry();
    return;
  }
  finishEntry();
  const bool step = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down ||
                    e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown;
  if (step && isNull() && !(e->modifiers() & Qt::AltModifier)) {
    // Stepping an empty box starts at today, not at the box's lowest date.
    setDate(platform::today());
    return;
  }
  QDateEdit::keyPressEvent(e);
}

void DateBox::focusOutEvent(QFocusEvent* e) {
  finishEntry();
  QDateEdit::focusOutEvent(e);
}

bool checkPeriod(QWidget* parent, DateBox* start, DateBox* end) {
  if (!start->value().isValid() || !end->value().isValid()) return false;
  if (start->value() <= end->value()) return true;
  platform::errorBox(parent, QStringLiteral("开始日期不能晚于结束日期！"));
  start->setFocus();
  return false;
}

namespace {
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
}

TimeBox::TimeBox(QWidget* parent) : QTimeEdit(parent) {
  setDisplayFormat(kTimeFormat);
}

void TimeBox::keyPressEvent(QKeyEvent* e) {
  QLineEdit* edit = lineEdit();
  const QString text = edit->text();
  const int from = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const auto colon = [&text](int i) { return i >= 0 && i < text.size() && text.at(i) == u':'; };
  if (isTypedDigit(e)) {
    const int at = colon(from) ? from + 1 : from;
    if (at >= text.size()) return;  // typed past the seconds
    overwrite(at, e->text().at(0), colon(at + 1) ? at + 2 : at + 1);
    return;
  }
  if (e->key() == Qt::Key_Backspace && e->modifiers() == Qt::NoModifier) {
    const int at = colon(from - 1) ? from - 2 : from - 1;
    if (at >= 0) overwrite(at, u'0', at);
    return;
  }
  finishEntry();
  QTimeEdit::keyPressEvent(e);
}

void TimeBox::overwrite(int at, QChar digit, int next) {
  if (!typing_) {
    before_ = time();
    typing_ = true;
  }
  QString text = lineEdit()->text();
  text[at] = digit;
  const QTime typed = QTime::fromString(text, kTimeFormat);
  if (typed.isValid()) setTime(typed);
  // The text as typed, also while it is no time: unheard and unchecked by
  // the time edit, which would put its own sections back.
  const QSignalBlocker quiet(lineEdit());
  const QValidator* check = lineEdit()->validator();
  lineEdit()->setValidator(nullptr);
  lineEdit()->setText(text);
  lineEdit()->setValidator(check);
  lineEdit()->setCursorPosition(next);
}

void TimeBox::finishEntry() {
  if (!typing_) return;
  typing_ = false;
  if (QTime::fromString(lineEdit()->text(), kTimeFormat).isValid()) return;
  setTime(before_);
  lineEdit()->setText(textFromDateTime(dateTime()));
  showRefusal(this, QStringLiteral("时间不正确"));
}

void TimeBox::focusOutEvent(QFocusEvent* e) {
  finishEntry();
  QTimeEdit::focusOutEvent(e);
}

TimeBox* makeTimeBox(QWidget* parent) {
  return new TimeBox(parent);
}

bool checkRequired(QWidget* parent, std::initializer_list<Required> fields) {
  for (const auto& f : fields) {
    if (!f.text.trimmed().isEmpty()) continue;
    platform::errorBox(parent, f.caption + QStringLiteral("不能为空！"));
    if (f.field) f.field->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

QLabel* captionFor(QWidget* field, const QString& caption, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setBuddy(field);
  return l;
}

FormGrid::FormGrid(QWidget* page, int pairsPerRow)
    : page_(page), grid_(new QGridLayout(page)), pairs_(pairsPerRow == 1 ? 1 : 2) {
  grid_->setHorizontalSpacing(8);
  if (pairs_ == 2) grid_->setColumnMinimumWidth(2, 16);
}

void FormGrid::add(const QString& caption, QWidget* field, QWidget* extra) {
  const int row = slot_ / pairs_, col = (slot_ % pairs_) * 3;
  // Room for an identity card or licence number of 18 characters.
  field->setMinimumWidth(std::max(field->minimumWidth(), boxWidth_));
  grid_->addWidget(captionFor(field, caption, page_), row, col);
  if (extra) {
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(field, 1);
    h->addWidget(extra);
    grid_->addLayout(h, row, col + 1);
  } else {
    grid_->addWidget(field, row, col + 1);
  }
  ++slot_;
}

void FormGrid::addWide(const QString& caption, QWidget* field) {
  if (slot_ % pairs_) ++slot_;
  const int row = slot_ / pairs_;
  grid_->addWidget(captionFor(field, caption, page_), row, 0);
  grid_->addWidget(field, row, 1, 1, 3 * pairs_ - 2);
  slot_ += pairs_;
}

void FormGrid::addHeading(const QStringList& texts) {
  if (slot_ % pairs_) ++slot_;
  const int row = slot_ / pairs_;
  for (int i = 0; i < texts.size() && i < pairs_; ++i) {
    auto* l = new QLabel(texts[i], page_);
    l->setObjectName(QStringLiteral("heading"));
    l->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    grid_->addWidget(l, row, 1 + 3 * i);
  }
  slot_ += pairs_;
}

void FormGrid::finish() {
  grid_->setRowStretch(slot_ / pairs_ + 1, 1);
}

SmallForm buildSmallForm(QDialog* dialog, const QStringList& captions, const SmallFormLook& look,
                         const QStringList& buttons, QWidget* heading) {
  constexpr int kBoxHeight = 22, kButtonWidth = 72, kButtonGap = 16;
  SmallForm f;
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(look.margins);
  layout->setSpacing(10);
  if (heading) layout->addWidget(heading);
  auto* page = new QWidget(dialog);
  layout->addWidget(page, 1);
  FormGrid grid(page, 1);
  grid.layout()->setContentsMargins(0, 0, 0, 0);
  grid.layout()->setHorizontalSpacing(4);
  grid.layout()->setVerticalSpacing(look.rowPitch - kBoxHeight);
  grid.layout()->setColumnMinimumWidth(0, look.captionWidth);
  grid.layout()->setColumnStretch(2, 1);
  grid.setBoxWidth(look.boxWidth);
  for (const QString& caption : captions) {
    auto* box = new QLineEdit(page);
    box->setObjectName(caption.trimmed());
    box->setFixedSize(look.boxWidth, kBoxHeight);
    grid.add(caption, box);
    f.boxes << box;
  }
  grid.finish();
  setUpEntryFields({f.boxes.begin(), f.boxes.end()});
  if (buttons.isEmpty()) return f;
  QHBoxLayout* row = buttonRow(dialog, buttons, &f.buttons);
  row->setSpacing(kButtonGap);
  row->addStretch(1);
  for (QPushButton* b : std::as_const(f.buttons)) {
    b->setFixedWidth(kButtonWidth);
    b->setAutoDefault(true);
  }
  layout->addLayout(row);
  return f;
}

QHBoxLayout* buttonRow(QWidget* parent, const QStringList& captions, QList<QPushButton*>* buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const QString& c : captions) {
    auto* b = new QPushButton(c, parent);
    b->setObjectName(c);
    b->setAutoDefault(false);
    row->addWidget(b);
    if (buttons) *buttons << b;
  }
  return row;
}

void connectSaveCancel(QDialog* form, QPushButton* save, QPushButton* cancel,
                       std::function<bool()> saveFn) {
  QObject::connect(save, &QPushButton::clicked, form, [form, fn = std::move(saveFn)] {
    guarded(form, [&] {
      if (fn()) form->accept();
    });
  });
  QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
}
