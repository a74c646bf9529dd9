#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <functional>
#include <vector>

#include "kit/context.h"
#include "kit/entryform.h"
#include "kit/formspec.h"
#include "kit/money.h"

class QDialog;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class PhotoPane;
class RegisterWindow;
class TphotoForm;

// An entry form built from its description inside the window that owns
// it: captioned boxes in the form grid with buddy labels, key filters,
// the Enter chain in field order, "保存" and "取消", the mandatory checks
// in field order, and the insert or update generated from the description
// and the schema. What a form adds of its own comes in through the hooks.
class DescribedForm : public QObject {
  Q_OBJECT

 public:
  // A widget put right of a field's box (a small button), or null; asked
  // once per field while the form is built.
  using Beside = std::function<QWidget*(const FieldSpec& field, QWidget* page)>;

  DescribedForm(AppContext& ctx, FormSpec spec, QDialog* window, const Beside& beside = {});

  const FormSpec& spec() const { return spec_; }
  QDialog* window() const { return window_; }
  // A field's box by column (for a date and time, the date box).
  QWidget* field(const QString& column) const;
  QTimeEdit* timeBox(const QString& column) const;
  PhotoPane* photo(const QString& column) const;
  QTabWidget* tabs() const { return tabs_; }  // null for a form without tabs
  QPushButton* saveButton() const { return save_; }
  // A button of the description's extra buttons, by caption.
  QPushButton* button(const QString& caption) const;
  // The side button of a field, by column; null when it has none.
  QPushButton* sideButton(const QString& column) const;
  // The boxes in Enter order.
  const QList<QWidget*>& enterOrder() const { return order_; }

  // Adding: the lists refilled, every field at its initial value, the key
  // field enabled, the first tab shown. Changing: the lists refilled, the
  // fields set from the row, its key kept, the key field disabled.
  void prepareAdd(CallerMode mode);
  void prepareChange(const Record& row, CallerMode mode);
  // Focus on the first field that takes it, then modally.
  void showForm();

  // The fields from a record, and the record of the fields: texts trimmed,
  // list texts, money as a number of two decimals, dates (null when
  // empty), photo paths, yes/no. Computed fields then follow their inputs:
  // a stored total that disagrees with its lines shows as computed.
  void setRecord(const Record& row);
  Record record() const;

  // One field's value as record() gives it, and one field set as
  // setRecord() would; setting runs no change hook, but the computed
  // fields follow.
  engine::Value value(const QString& column) const;
  void setValue(const QString& column, const engine::Value& v);

  // "保存": the mandatory checks, the ranges of whole numbers and amounts,
  // then in one transaction the form's own check and the insert or the
  // update (which must change exactly one row); the form then shows the
  // record as written, and what follows a save for the caller runs. False
  // when the form stays open.
  bool save();

  bool adding() const { return adding_; }
  CallerMode callerMode() const { return mode_; }
  const engine::Value& key() const { return key_; }

  // A field's trimmed text (a list's current text), and a field's amount.
  QString text(const QString& column) const;
  money::Cents cents(const QString& column) const;

  // Hooks. The register whose dataset a save from it refreshes (when it is
  // open); a computed field's value, recomputed whenever an input changes
  // and after loading (whole cents for money, a whole number, a decimal);
  // a check after the mandatory ones, which may change the record about to
  // be written and shows its own message when it refuses; what a save from
  // the main window hands on; what the form does after either preparation.
  void setRegister(RegisterWindow* reg) { register_ = reg; }
  void setComputation(const QString& column, std::function<engine::Value()> compute);
  void setCheck(std::function<bool(Record&)> check) { check_ = std::move(check); }
  // The viewer a photo field's zoom button shows its picture in.
  void setPhotoViewer(TphotoForm* viewer) { viewer_ = viewer; }
  // What an extra button of the description does.
  void setButtonAction(const QString& caption, std::function<void()> action);
  // fn runs when the user changes one of these fields (typing, choosing
  // from a list, picking a date, ticking); never while the form is
  // prepared or filled, nor for values the form's code sets.
  void onChange(const QStringList& columns, std::function<void()> fn);
  // fn runs when the focus leaves this field's box for another widget of
  // the form but its cancel button (not when a window or popup takes it).
  void onLeave(const QString& column, std::function<void()> fn);
  void setSavedFromMainWindow(std::function<void(const Record&, bool added)> saved) {
    savedFromMain_ = std::move(saved);
  }
  void setPrepared(std::function<void()> prepared) { prepared_ = std::move(prepared); }
  void recompute();

 signals:
  // An input field changed (typed or set).
  void edited();

 private:
  struct Box {
    const FieldSpec* spec;
    QWidget* widget;
    QTimeEdit* time = nullptr;
  };
  void build(const Beside& beside);
  QWidget* makeBox(const FieldSpec& f, QWidget* page);
  void watch(const Box& b);
  void changedByUser(const QString& column);
  bool withinRanges();
  void load(const Record& row);
  void fillLists();
  void setInitial(const Box& b);
  void setValue(const Box& b, const engine::Value& v);
  engine::Value value(const Box& b) const;
  QString requiredText(const Box& b) const;
  const Box* box(const QString& column) const;
  void write(const Record& r);
  void afterSave(const Record& r, bool added);

  AppContext& ctx_;
  FormSpec spec_;
  QDialog* window_;
  QTabWidget* tabs_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::vector<Box> boxes_;
  QList<QWidget*> order_;
  QMap<QString, std::function<engine::Value()>> computations_;
  QMultiMap<QString, std::function<void()>> changeHooks_;
  QList<QPushButton*> extraButtons_;
  QMap<QString, QPushButton*> sideButtons_;
  std::function<bool(Record&)> check_;
  std::function<void(const Record&, bool)> savedFromMain_;
  std::function<void()> prepared_;
  RegisterWindow* register_ = nullptr;
  TphotoForm* viewer_ = nullptr;
  bool adding_ = false;
  bool loading_ = false;  // filling the boxes: no hook, no recomputation
  int quiet_ = 0;         // the form's code sets values: no change hook
  bool computing_ = false;
  CallerMode mode_ = CallerMode::None;
  engine::Value key_;
};
