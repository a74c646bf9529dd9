#pragma once

#include <QHash>
#include <QString>

namespace engine {

// The columns that a statement's parameters are written into or compared
// with, read from the bracketed forms every statement of the program uses:
// "[c]=:p" (and <>, <, >, <=, >=), "set [c]=:p", and "insert into [T]
// ([c1],...) values(:p1,...)". table is the one table the statement is
// about ("insert into", "update", "delete from" or "from"); empty, and no
// columns, when there is none or more than one.
struct ParamColumns {
  QString table;
  QHash<QString, QString> columnOf;  // parameter name (lower case) -> column
};
ParamColumns paramColumns(const QString& sql);

}  // namespace engine
