#pragma once

#include <QString>

#include "logic/settings.h"

class TtovikDMForm;
struct Windows;

// The two session values set at login.
struct Session {
  QString signedInOperator;  // read by the command gate
  QString organisationName;  // heads report titles and the main caption
};

// What every window of the program is given: the data module, the session,
// the program's files and settings, and the other windows.
struct AppContext {
  TtovikDMForm& dm;
  Session& session;
  logic::ProgramPaths paths;
  logic::Settings& settings;
  Windows* windows = nullptr;
  QString inputMethod;  // configured at start-up; empty = none
};
