#pragma once

#include <QDialog>
#include <QMap>

#include "app/context.h"
#include "app/shared/entryform.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class PhotoPane;
class DateBox;

// The driver entry form.
class TjsryszForm : public QDialog {
  Q_OBJECT

 public:
  explicit TjsryszForm(AppContext& ctx, QWidget* parent = nullptr);

  void prepareAdd();
  void prepareChange(const Record& driver);
  void showForm();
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
};
