// Seen first on the include path of the model-level libraries: every Qt Widgets header opens by
// including this one, so a widget header in such a library stops the build here.
#error "a model-level library uses no Qt Widgets: move the widget code into a ui library"
