#pragma once

// Qt's own texts (the message boxes' buttons, the step box's context menu)
// in Chinese, whatever the system's locale: every word the game shows is
// Chinese.

namespace kalvenor {

// Loads Qt's Chinese translations once, for the application's lifetime.
// Returns false where they are not installed (the texts stay Qt's own).
bool installChineseTranslations();

}  // namespace kalvenor
