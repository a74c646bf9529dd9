#pragma once

#include <QString>

class QApplication;

// The program body: splash, connect, create every window, apply the input
// method, show the login window and run the message loop. Returns the
// process's exit status; non-zero when the data file could not be opened.
int runProgram(QApplication& app);

// The application font and style shared by the program and the tests.
void setUpApplication(QApplication& app);
