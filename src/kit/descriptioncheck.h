#pragma once

#include <QStringList>

#include "reports/render/layout.h"

class TtovikDMForm;
struct RegisterDescriptor;

// Checks of the descriptions a subsystem hands to the kit against the data
// file's schema, for the tests: each returns the problems found, empty when
// the description fits.

// A register: one width per column of its dataset, its date, plate,
// search and query-list columns exist (a date-and-time flag only on a
// date-and-time column), a register that deletes through its dataset has
// a declared table.
QStringList registerProblems(TtovikDMForm& dm, const RegisterDescriptor& d);

// A report over a dataset with these columns: every printed and summed
// field exists.
QStringList reportProblems(const reports::ReportLayout& layout, const QStringList& columns);
