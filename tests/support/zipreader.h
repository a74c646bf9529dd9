#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace testsupport {

// The entries of a zip archive (stored or deflated), by name; empty when the
// file cannot be read as a zip archive.
QMap<QString, QByteArray> readZip(const QString& path);

}  // namespace testsupport
