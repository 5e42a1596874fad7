#pragma once
// A compilation of the yearly tax forms run from its window: the button reads "Várjon" and is disabled
// while it lasts and comes back however the run ended; a failure is shown with the error icon in a box
// captioned "Üzenetkezelő" (a post the data module refused has been told already). The compilations
// roll back what they did before a failure reaches here.

#include <functional>

class QPushButton;

namespace dv {

// True when the work ended normally.
bool RunCompilationOnButton(QPushButton* button, const std::function<void()>& work);

}  // namespace dv
