#pragma once

#include <vector>

struct FormSpec;

namespace records {

// The descriptions of this subsystem's entry forms.
std::vector<const FormSpec*> formDescriptions();

}  // namespace records
