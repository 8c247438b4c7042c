/*
 * Accepts only the built-in font selection and initialises the interpreter on the first accepted
 * request, so repeating it leaves the interpreter alone.
 */
#include "penwork/driver_text.h"

namespace penwork {

int BuiltInDriverText::SelectFont(std::string_view font, int height, int width, int angle, bool mirrored) {
    if (font != "HP_2" || height != 35 || width != 100 || angle != 0 || mirrored)
        return -2;
    if (!selected_) {
        interpreter_.InitInterpreter();
        selected_ = true;
    }
    return 0;
}

} // namespace penwork
