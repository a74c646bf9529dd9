#pragma once

#include <vector>

struct FormSpec;
struct RegisterDescriptor;

namespace records {

// The descriptions of this subsystem's entry forms.
std::vector<const FormSpec*> formDescriptions();
// The descriptions of its registers (without their links to windows).
std::vector<RegisterDescriptor> registerDescriptions();

}  // namespace records
