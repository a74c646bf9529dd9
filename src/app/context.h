#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include "logic/settings.h"

class TtovikDMForm;
struct Windows;

// The two session values set at login. Windows that show them (the main
// window's caption and status bar) listen to the signals.
class Session : public QObject {
  Q_OBJECT

 public:
  const QString& signedInOperator() const { return operator_; }
  const QString& organisationName() const { return organisation_; }
  void setSignedInOperator(const QString& name) {
    operator_ = name;
    emit operatorChanged(name);
  }
  void setOrganisationName(const QString& name) {
    organisation_ = name;
    emit organisationChanged(name);
  }

 signals:
  void operatorChanged(const QString& name);
  void organisationChanged(const QString& name);

 private:
  QString operator_;
  QString organisation_;
};

// What every window of the program is given: the data module, the session,
// the program's files and settings, and the other windows.
struct AppContext {
  TtovikDMForm& dm;
  Session& session;
  logic::ProgramPaths paths;
  logic::Settings& settings;
  Windows* windows = nullptr;
  QString inputMethod;        // configured at start-up; empty = none
  QWidget* splash = nullptr;  // shown from start-up until a successful login hides it
};
