#include "logic/cleanup.h"

#include "engine/connection.h"
#include "logic/schema.h"

namespace logic {

void cleanUp(engine::Connection& c) {
  c.transaction([&] {
    // The table names are the schema's own, bracketed.
    for (const QString& t : movementTables())
      c.execute(QStringLiteral("delete from [") + t + QStringLiteral("]"));
  });
}

}  // namespace logic
