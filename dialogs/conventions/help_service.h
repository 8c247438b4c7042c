#pragma once

// The context help a form is handed by whoever makes it: Help and F1 call it with the form's
// context number. A form given none does nothing on Help.

#include <functional>

using TDHelp = std::function<void(int context)>;
