#pragma once

// The solver searches the rules' own position: the names it uses for it.

#include "rules/position.h"
#include "rules/step_text.h"

namespace kalvenor::solver {

using rules::kCells;
using rules::kClearedBeforeFinal;
using rules::kHundred;
using rules::kHundredRestClearings;
using rules::kSide;
using rules::Position;
using rules::Step;
using rules::StepEffect;
using rules::stepResult;

}  // namespace kalvenor::solver
