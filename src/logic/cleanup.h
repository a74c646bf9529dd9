#pragma once

namespace engine {
class Connection;
}

namespace logic {

// Empties the seventeen movement and cost tables in their order, in one
// transaction: all of them or, when one delete fails, none (the engine's
// error is thrown). Every other table, 费用合计 included, and the
// autoincrement counters stay as they are.
void cleanUp(engine::Connection& c);

}  // namespace logic
