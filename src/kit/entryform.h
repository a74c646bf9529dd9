#pragma once

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QTimeEdit>
#include <functional>
#include <initializer_list>

#include "kit/money.h"

// Who opened an entry form: its register (1) or the main window (2).
enum class CallerMode { None = 0, Register = 1, MainWindow = 2 };

// Enter in any of the fields moves the focus to the next one in the given
// order instead of pressing a button; the key is not passed on.
void chainEnter(QWidget* owner, const QList<QWidget*>& order);
// The small dialogs' fields: Enter moves to the next field, and from the
// last one on to the dialog's buttons as Tab does; with highlight the
// focused field is shown aqua with blue text.
void setUpEntryFields(const QList<QWidget*>& fields, bool highlight = true);

// Key filters: whole-number boxes take only digits (and Backspace);
// decimal boxes also one ".".
void makeIntegerBox(QLineEdit* box);
void makeDecimalBox(QLineEdit* box);

// A money box: digits (11 at most before the point), one minus sign and
// one "."; it holds whole cents, read from its text rounded half away from
// zero, and shows two decimals once it is left. A click into it while it
// shows 0.00 selects the whole text, as Tab does, so that what is typed
// replaces it.
class MoneyEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit MoneyEdit(QWidget* parent = nullptr);
  money::Cents cents() const;  // 0 when empty
  void setCents(money::Cents cents);
  double value() const { return money::toDouble(cents()); }

 signals:
  void centsChanged(money::Cents cents);

 protected:
  void focusOutEvent(QFocusEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// A date box showing "yyyy-mm-dd" that may be empty where a column may be
// null: Delete or Backspace empties it. Typed digits fill year, month and
// day in that order, with or without separators, starting from today in
// an empty box; six digits without a separator are yymmdd, and a year of
// two digits is one of 2000 to 2099. A typed date that does not exist is
// refused with the tip "日期不正确" at the box. The calendar popup is made
// when it first opens.
class DateBox : public QDateEdit {
  Q_OBJECT

 public:
  explicit DateBox(bool nullable, QWidget* parent = nullptr);
  bool isNull() const;
  void setNull();
  // The date, or an invalid QDate when empty.
  QDate value() const;
  void setValue(const QDate& d);  // an invalid date empties a nullable box

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void childEvent(QChildEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void beginEntry();
  void nextPart();
  void showEntry();
  void finishEntry();
  QDate typedDate() const;  // invalid when the typed date does not exist

  bool nullable_;
  // The typing in progress: the digits of year, month and day, the part
  // being typed, whether it has taken no digit yet, the value before; the
  // digits as typed when they began at the year with no separator since.
  bool typing_ = false;
  QString parts_[3];
  int part_ = 0;
  bool fresh_ = true;
  QDate before_;
  bool yearTyped_ = false;
  bool plainDigits_ = false;
  QString digits_;
};

// A time box "hh:mm:ss" typed over in place: a digit replaces the one at
// the cursor (or at the start of the selection) and the cursor moves on
// over the colons; Backspace puts a 0 left of the cursor. The time follows
// while the text is a time; a text that is none when the box is left gives
// back the time the box had before the typing, with the tip "时间不正确".
class TimeBox : public QTimeEdit {
  Q_OBJECT

 public:
  explicit TimeBox(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void overwrite(int at, QChar digit, int next);
  void finishEntry();

  bool typing_ = false;  // the text shown may not be a time yet
  QTime before_;
};

// The period of two date boxes for a computation: false without a valid
// date in both, and, with a message and the focus on the start, when the
// start lies after the end.
bool checkPeriod(QWidget* parent, DateBox* start, DateBox* end);

// A time box "hh:mm:ss".
TimeBox* makeTimeBox(QWidget* parent);

// One mandatory field: its caption, the widget to focus and its text.
struct Required {
  QString caption;
  QWidget* field;
  QString text;
};

// Checks the fields in order; the first empty one (after trimming) shows
// caption + "不能为空！", takes the focus, and the check fails.
bool checkRequired(QWidget* parent, std::initializer_list<Required> fields);

// A caption label with its field as buddy.
class QLabel;
QLabel* captionFor(QWidget* field, const QString& caption, QWidget* parent);

#include "kit/formspec.h"

namespace engine {
class Dataset;
}
// The current row of a dataset as a record.
Record currentRecord(const engine::Dataset& ds);

class QGridLayout;
class QHBoxLayout;
class QPushButton;

// A row of buttons, right-aligned, each named by its caption; none of them
// is pressed by Enter.
QHBoxLayout* buttonRow(QWidget* parent, const QStringList& captions, QList<QPushButton*>* buttons);

// An entry form's save and cancel buttons: save runs the check-and-write
// function, an engine error shows in an error box, and the form closes
// only when the save succeeded; cancel closes it without saving.
void connectSaveCancel(QDialog* form, QPushButton* save, QPushButton* cancel,
                       std::function<bool()> saveFn);

// Lays out caption and field pairs two to a row (or one, for a small
// dialog), or one across the row.
class FormGrid {
 public:
  explicit FormGrid(QWidget* page, int pairsPerRow = 2);
  // A field with its caption; extra (a small button) goes right of it.
  void add(const QString& caption, QWidget* field, QWidget* extra = nullptr);
  void addWide(const QString& caption, QWidget* field);
  // A heading line on a row of its own: texts over the left and the right
  // field column, bold blue.
  void addHeading(const QStringList& texts);
  void finish();  // pushes the rows to the top
  // The least width of a box in a pair (170 unless set).
  void setBoxWidth(int width) { boxWidth_ = width; }
  QGridLayout* layout() const { return grid_; }

 private:
  QWidget* page_;
  QGridLayout* grid_;
  int pairs_;
  int slot_ = 0;
  int boxWidth_ = 170;
};

// The body of a small dialog: a heading if given, its edit boxes one under
// another with their captions (each box named by its caption without
// blanks), and below them its buttons, centred. Enter moves from box to
// box and on to the buttons, and presses the focused button; the focused
// box is aqua with blue text.
struct SmallForm {
  QList<QLineEdit*> boxes;
  QList<QPushButton*> buttons;
};
// Where its pieces stand, in pixels.
struct SmallFormLook {
  QMargins margins;  // of the dialog's client area
  int captionWidth;  // the caption column, left of the boxes
  int boxWidth;
  int rowPitch;  // from one box's top to the next one's
};
SmallForm buildSmallForm(QDialog* dialog, const QStringList& captions, const SmallFormLook& look,
                         const QStringList& buttons, QWidget* heading = nullptr);
