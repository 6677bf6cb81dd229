#pragma once

// The assembled game on the fake toolkit as the player has it: the rules
// already read on an earlier run (no box at start-up), started, with its
// settlements and the demonstrations' lines logged.

#include "app/application.h"
#include "support/fake_toolkit.h"
#include "support/line_log.h"
#include "support/settlement_log.h"

namespace kalvenor::testing {

class AppRig {
public:
    AppRig();
    AppRig(const AppRig&) = delete;
    AppRig& operator=(const AppRig&) = delete;

    Game& game() { return app.game(); }
    DemoPlayer& player() { return app.player(); }

    FakeToolkit tk;
    Application app{tk};
    SettlementLog settlements;
    LineLog lines;
};

}  // namespace kalvenor::testing
