#pragma once

#include <QDialog>
#include <QMap>

#include "kit/context.h"
#include "kit/entryform.h"
#include "kit/links.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class PhotoPane;
class DateBox;

// The driver entry form.
class RegisterWindow;

class TjsryszForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TjsryszForm(AppContext& ctx, QWidget* parent = nullptr);

  void prepareAdd(CallerMode mode = CallerMode::Register) override;
  void prepareChange(const Record& driver, CallerMode mode = CallerMode::Register) override;
  void showForm() override;
  // The register refreshed after a save.
  void setRegister(RegisterWindow* reg) { register_ = reg; }
  Record record() const;
  bool save();

  QWidget* field(const QString& column) const;
  PhotoPane* photo() const { return photo_; }
  QTabWidget* tabs() const { return tabs_; }
  bool adding() const { return adding_; }

  static const QStringList& sexes();
  static const QStringList& educations();

 private:
  AppContext& ctx_;
  QTabWidget* tabs_;
  QMap<QString, QLineEdit*> edits_;
  QMap<QString, QComboBox*> lists_;
  QMap<QString, DateBox*> dates_;
  PhotoPane* photo_;
  bool adding_ = false;
  qint64 id_ = 0;
  RegisterWindow* register_ = nullptr;
};
