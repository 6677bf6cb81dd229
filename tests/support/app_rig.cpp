/*
 * Records the first run as done before starting the application, then attaches both logs.
 */
#include "support/app_rig.h"

#include "ui/ui_texts.h"

namespace kalvenor::testing {

AppRig::AppRig()
{
    tk.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
    app.start();
    game().observer = &settlements;
    player().setObserver(&lines);
}

}  // namespace kalvenor::testing
