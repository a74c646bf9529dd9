#pragma once

#include <QString>

namespace engine {

// Writes a compacted copy of the closed data file src into the new file dst,
// keyed with the same key, and checks that the copy opens and holds the same
// tables with the same row counts. Throws EngineError; on failure dst is
// removed. The caller replaces src by dst.
void compactInto(const QString& src, const QString& dst, const QString& key);

}  // namespace engine
