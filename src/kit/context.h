#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include "logic/settings.h"

class TtovikDMForm;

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
// and the program's files and settings. Windows reach each other only
// through the links the program wires up at start-up.
struct AppContext {
  TtovikDMForm& dm;
  Session& session;
  logic::ProgramPaths paths;
  logic::Settings& settings;
  QString inputMethod;  // configured at start-up; empty = none
  // While set, windows leave what their creation reads from the data file
  // for readCreationData(): the program creates them while the data file
  // is still being opened.
  bool creationDataLater = false;
  QWidget* splash = nullptr;  // shown from start-up until the login window shows
};
