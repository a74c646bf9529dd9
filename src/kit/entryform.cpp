#include "kit/entryform.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextEdit>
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

namespace {
const QDate kNullDate(1752, 9, 14);
}

DateBox::DateBox(bool nullable, QWidget* parent) : QDateEdit(parent), nullable_(nullable) {
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setCalendarPopup(true);
  if (nullable_) {
    setMinimumDate(kNullDate);
    setSpecialValueText(QStringLiteral(" "));
  }
  setDate(platform::services().clock ? platform::today() : QDate::currentDate());
}

bool DateBox::isNull() const {
  return nullable_ && date() == kNullDate;
}

void DateBox::setNull() {
  if (nullable_) setDate(kNullDate);
}

QDate DateBox::value() const {
  return isNull() ? QDate() : date();
}

void DateBox::setValue(const QDate& d) {
  if (!d.isValid())
    setNull();
  else
    setDate(d);
}

void DateBox::keyPressEvent(QKeyEvent* e) {
  if (nullable_ && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) &&
      (isNull() || lineEdit()->selectedText() == lineEdit()->text())) {
    setNull();
    return;
  }
  if (nullable_ && isNull() && !e->text().isEmpty() && e->text().at(0).isDigit()) {
    setDate(platform::today());
    setSelectedSection(QDateTimeEdit::YearSection);
  }
  QDateEdit::keyPressEvent(e);
}

QTimeEdit* makeTimeBox(QWidget* parent) {
  auto* t = new QTimeEdit(parent);
  t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  return t;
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

FormGrid::FormGrid(QWidget* page) : page_(page), grid_(new QGridLayout(page)) {
  grid_->setHorizontalSpacing(8);
  grid_->setColumnMinimumWidth(2, 16);
}

void FormGrid::add(const QString& caption, QWidget* field, QWidget* extra) {
  const int row = slot_ / 2, col = (slot_ % 2) * 3;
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
  if (slot_ % 2) ++slot_;
  const int row = slot_ / 2;
  grid_->addWidget(captionFor(field, caption, page_), row, 0);
  grid_->addWidget(field, row, 1, 1, 4);
  slot_ += 2;
}

void FormGrid::addHeading(const QStringList& texts) {
  if (slot_ % 2) ++slot_;
  const int row = slot_ / 2;
  for (int i = 0; i < texts.size() && i < 2; ++i) {
    auto* l = new QLabel(texts[i], page_);
    l->setObjectName(QStringLiteral("heading"));
    l->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    grid_->addWidget(l, row, 1 + 3 * i);
  }
  slot_ += 2;
}

void FormGrid::finish() {
  grid_->setRowStretch(slot_ / 2 + 1, 1);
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
