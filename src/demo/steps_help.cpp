/*
 * Joins fixed texts and the project page set by the build into one string, shown as a notice.
 */
#include "demo/steps_help.h"

#include "demo/demo_texts.h"

#ifndef KALVENOR_PROJECT_PAGE
#error "KALVENOR_PROJECT_PAGE must be defined by the build"
#endif

namespace kalvenor {

std::string texts::myStepsHelpText()
{
    std::string text(kMyStepsHowTo);
    text += kMyStepsParagraphBreak;
    // Lead and tail enclose the page, so these three appends must keep their order.
    text += kMyStepsPsLead;
    text += KALVENOR_PROJECT_PAGE;
    text += kMyStepsPsTail;
    return text;
}

void showMyStepsHelp(Toolkit& tk)
{
    tk.showNotice(texts::myStepsHelpText());
}

}  // namespace kalvenor
