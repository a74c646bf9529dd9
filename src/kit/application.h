#pragma once

class QApplication;

// The application name, locale, font and style shared by the program and
// the tests.
void setUpApplication(QApplication& app);
