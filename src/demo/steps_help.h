#pragma once

#include "platform/toolkit.h"

namespace kalvenor {

// "演示我的步骤...": how to replay one's own steps with Ctrl+B.
void showMyStepsHelp(Toolkit& tk);

}  // namespace kalvenor
