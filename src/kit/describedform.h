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
class QPushButton;
class QTabWidget;
class QTimeEdit;
class PhotoPane;
class RegisterWindow;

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
  // empty), photo paths. Computed fields take the record's value as it is.
  void setRecord(const Record& row);
  Record record() const;

  // "保存": the mandatory checks, the form's own check, then the insert or
  // the update (which must change exactly one row), then what follows a
  // save for the caller. False when the form stays open.
  bool save();

  bool adding() const { return adding_; }
  CallerMode callerMode() const { return mode_; }
  const engine::Value& key() const { return key_; }

  // A field's trimmed text (a list's current text), and a field's amount.
  QString text(const QString& column) const;
  money::Cents cents(const QString& column) const;

  // Hooks. The register whose dataset a save from it refreshes; a computed
  // field's amount, recomputed whenever an input changes; a check after the
  // mandatory ones (it shows its own message); what a save from the main
  // window hands on; what the form does after either preparation.
  void setRegister(RegisterWindow* reg) { register_ = reg; }
  void setComputation(const QString& column, std::function<money::Cents()> compute);
  void setCheck(std::function<bool(const Record&)> check) { check_ = std::move(check); }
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
  std::vector<Box> boxes_;
  QList<QWidget*> order_;
  QMap<QString, std::function<money::Cents()>> computations_;
  std::function<bool(const Record&)> check_;
  std::function<void(const Record&, bool)> savedFromMain_;
  std::function<void()> prepared_;
  RegisterWindow* register_ = nullptr;
  bool adding_ = false;
  bool loading_ = false;
  bool computing_ = false;
  CallerMode mode_ = CallerMode::None;
  engine::Value key_;
};
