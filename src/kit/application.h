#pragma once

class QApplication;

// The application name, locale, font and style shared by the program and
// the tests.
void setUpApplication(QApplication& app);

// Registers the program's resources (style sheet, pictures): the kit is a
// static library, so they are registered explicitly, once, by the first
// caller.
void registerResources();
