// The command line of the tools: switches ("--if-missing"), options with a
// value ("--ini file"), "--help" / "-h", and the remaining arguments (paths).
// An argument starting with "-" is never a path or a value; "--" ends the
// options, so that a path may start with "-" after it.
#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <cstdio>

#include "logic/schema.h"

class ToolOptions {
 public:
  ToolOptions(const char* tool, const char* usage, const QStringList& args,
              const QStringList& valueOptions, const QStringList& switches)
      : tool_(tool), usage_(usage) {
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size() && status_ < 0; ++i) {
      const QString& a = args[i];
      if (optionsEnded || !a.startsWith(QLatin1Char('-'))) {
        paths << a;
      } else if (a == QStringLiteral("--")) {
        optionsEnded = true;
      } else if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
        std::fputs(usage_, stdout);
        status_ = 0;
      } else if (switches.contains(a)) {
        switches_.insert(a);
      } else if (valueOptions.contains(a)) {
        if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1Char('-')))
          fail(QStringLiteral("%1 needs a value").arg(a));
        else
          values_[a] = args[++i];
      } else {
        fail(QStringLiteral("unknown option %1").arg(a));
      }
    }
  }

  // False when the tool is to stop at once with status(): after the usage
  // for "--help" (0) or after an error (2).
  bool ok() const { return status_ < 0; }
  int status() const { return status_; }

  bool has(const QString& name) const { return switches_.contains(name) || values_.contains(name); }
  QString value(const QString& name) const { return values_.value(name); }

  // Says what is wrong and how to call the tool, on stderr; returns 2.
  int fail(const QString& message) {
    std::fprintf(stderr, "%s: %s\n%s", tool_, message.toLocal8Bit().constData(), usage_);
    status_ = 2;
    return status_;
  }

  // The value of --version: a schema version the program knows, or the
  // program's when absent; 0 after saying that it is none (status() is 2).
  int schemaVersion() {
    if (!has(QStringLiteral("--version"))) return logic::kSchemaVersion;
    bool ok = false;
    const int v = value(QStringLiteral("--version")).toInt(&ok);
    if (ok && v >= 1 && v <= logic::kSchemaVersion) return v;
    fail(QStringLiteral("unknown data file version %1 (this program writes 1 to %2)")
             .arg(value(QStringLiteral("--version")))
             .arg(logic::kSchemaVersion));
    return 0;
  }

  QStringList paths;

 private:
  const char* tool_;
  const char* usage_;
  QSet<QString> switches_;
  QHash<QString, QString> values_;
  int status_ = -1;
};
