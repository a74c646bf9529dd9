#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

#include "engine/value.h"

class TtovikDMForm;

// The value of the first column of the first row that sql selects, its
// parameters bound; null when no row matches. For a single value of a
// look-up (does this plate exist, the end reading of the latest
// registration). A window that shows or walks the rows of a look-up uses
// the data module's ADOQ_ dataset of it instead.
engine::Value lookupValue(TtovikDMForm& dm, const QString& sql, const engine::Params& params);
// The value of column what in the first row of table whose column equals
// text as every filter and duplicate check of the program compares texts
// (whole values, Latin letters without case; quotes and wildcards mean
// nothing); null when no row matches.
engine::Value lookupEqualText(TtovikDMForm& dm, const QString& table, const QString& what,
                              const QString& column, const QString& text);

// The plate list and the driver-name list of every drop-down in the
// program: in table order, unsorted, read through the scratch dataset.
QStringList plateNames(TtovikDMForm& dm);
QStringList driverNames(TtovikDMForm& dm);
// One column of a table in table order ("select [c] from [t]").
QStringList columnValues(TtovikDMForm& dm, const QString& table, const QString& column);

// Fills a choice-only drop-down with items and selects nothing.
void fillChoices(QComboBox* box, const QStringList& items);
// Selects the item equal to text, or nothing when it is not in the list.
void selectChoice(QComboBox* box, const QString& text);

// A plate list that searches as the user types: Latin letters and digits
// typed one after the other (each within the keyboard interval of the
// last; Backspace takes the last one back) go to the first plate in list
// order whose text after its province character begins with them, Latin
// letters without case, or else whose whole text does; with the list open
// they move its highlight. Text that matches no plate changes nothing.
// The list stays a choice of its items: nothing typed is stored.
void searchAsTyped(QComboBox* box);
// The first item of the list that the typed text finds as above; -1 when
// none.
int findTypedPlate(const QStringList& plates, const QString& typed);
